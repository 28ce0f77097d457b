-- Ardour session script for scripts/show-ardour-controls, run by ardour7-lua (Ardour's Lua
-- session tool, no display, dummy audio backend):
--
--   ardour7-lua tests/host/ardour-controls.lua LV2|VST3 <new-session-folder>
--
-- Inserts the plug-in on a stereo track and prints, at each moment a user meets it, the values
-- Ardour's own controls hold for the four parameters: those are what its generic plug-in window
-- and automation lanes show. Right after insertion it also prints Ardour's other controls for
-- the plug-in and bypasses the plug-in in Ardour and back. Lines meant for the caller start with
-- "[ardour]".

local format, folder = arg[1], arg[2]
local plugins = {
    LV2 = { "urn:pellark-dsp:kelmor-drune", ARDOUR.PluginType.LV2 },
    VST3 = { "Kelmor Drune", ARDOUR.PluginType.VST3 },
}
assert (plugins[format] and folder, "usage: ardour-controls.lua LV2|VST3 <new-session-folder>")

-- The plug-in's range for each, the value a new instance starts with and the value Ardour sets.
local params = {
    { label = "Reverse", lower = 0, upper = 1, start = 0, set = 0.7 },
    { label = "Input Level", lower = -12, upper = 12, start = 0, set = 3.5 },
    { label = "Output Level", lower = -20, upper = 20, start = 0, set = -4 },
    { label = "Engage", lower = 0, upper = 1, start = 1, set = 1 },
}

-- Not in Ardour's Lua enum table; the LV2 build's parameters are patch properties of this type.
local plugin_property_automation = 8

local function say (text) print (string.format ("[ardour] %-5s %s", format .. ":", text)) end

local function the_insert ()
    local route = Session:route_by_name ("Kelmor")
    assert (not route:isnil (), "the track is gone")
    local proc = route:nth_plugin (0)
    assert (not proc:isnil (), "the plug-in is gone from the track")
    return proc
end

-- The plug-in's controls as Ardour holds them, by label.
local function controls (proc)
    local found = {}
    local automatable = proc:to_insert ():to_automatable ()
    for p in automatable:all_automatable_params ():iter () do
        if p:type () == ARDOUR.AutomationType.PluginAutomation or p:type () == plugin_property_automation then
            local control = automatable:automation_control (p, false)
            if not control:isnil () then found[control:desc ().label] = control end
        end
    end
    return found
end

-- Ardour holds a VST3 parameter normalised to 0..1 and an LV2 property in the plug-in's range;
-- both are set and shown here in the plug-in's range.
local function normalised (control, param)
    local desc = control:desc ()
    return desc.lower == 0 and desc.upper == 1 and not (param.lower == 0 and param.upper == 1)
end

local function control_for (found, param)
    local control = found[param.label]
    assert (control, "Ardour has no control labelled " .. param.label)
    return control
end

-- "expected" names the plug-in's values at that moment: "start" or "set".
local function show (moment, expected)
    local found, shown, differ = controls (the_insert ()), {}, false
    for _, param in ipairs (params) do
        local control = control_for (found, param)
        local value = control:get_value ()
        if normalised (control, param) then value = param.lower + value * (param.upper - param.lower) end
        differ = differ or math.abs (value - param[expected]) > 1e-3
        shown[#shown + 1] = string.format ("%s %.3g", param.label, value)
    end
    say (string.format ("%-26s %s%s", moment .. ":", table.concat (shown, ", "),
                        differ and "   (not the plug-in's values)" or ""))
end

-- What the LV2 plug-in itself holds, from the state Ardour saved for it: JUCE's wrapper stores the
-- processor's state chunk as "<size>.<JUCE's own base64>", and the chunk holds the state's XML.
local function saved_lv2_values (proc)
    local dir = Session:path ():gsub ("/$", "") .. "/plugins/" .. proc:to_stateful ():id ():to_s ()
    local text
    for n = 1, 100 do -- Ardour writes state1, state2, ... and keeps the last one that differs
        local file = io.open (dir .. "/state" .. n .. "/state.ttl")
        if file then text = file:read ("a"); file:close () end
    end
    local size, data = (text or ""):match ('StateString> "(%d+)%.([^"]*)"')
    if not size then return "no plug-in state found in " .. dir end
    local alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
    local bytes, bits, count = {}, 0, 0
    for i = 1, #data do
        bits = bits | ((alphabet:find (data:sub (i, i), 1, true) - 1) << count)
        count = count + 6
        while count >= 8 and #bytes < tonumber (size) do
            bytes[#bytes + 1] = string.char (bits & 0xff)
            bits, count = bits >> 8, count - 8
        end
    end
    local values = {}
    for id, value in table.concat (bytes):gmatch ('<PARAM id="([^"]+)" value="([^"]+)"') do
        values[#values + 1] = string.format ("%s %.3g", id, tonumber (value))
    end
    return table.concat (values, ", ")
end

local function plugin_side (proc)
    if format ~= "LV2" then return end
    Session:save_state ("", false, false, false, false, false)
    say (string.format ("%-26s %s", "  the plug-in's own state:", saved_lv2_values (proc)))
end

-- Ardour runs plug-ins while the transport is stopped too; this gives the plug-in time to
-- process and to send what it sends at start.
local function settle (seconds) ARDOUR.LuaAPI.usleep (math.floor (seconds * 1000000)) end

-- Ardour's other controls for the plug-in (the wrappers' ports and parameters for a host's bypass
-- and the like), each with the name Ardour gives it: one named "hidden" is left out of Ardour's
-- generic plug-in window and automation menus.
local function other_controls (proc)
    local found, ours, shown = controls (proc), {}, {}
    for _, param in ipairs (params) do ours[param.label] = true end
    for label, control in pairs (found) do
        if not ours[label] then
            shown[#shown + 1] = string.format ("%s %.3g (named \"%s\")", label, control:get_value (), control:name ())
        end
    end
    table.sort (shown)
    return table.concat (shown, ", ")
end

-- Ardour's own bypass of the plug-in, as its mixer strip's switch does it (PluginInsert:enable):
-- which of those controls it sets, and whether the plug-in keeps running.
local function bypass_in_ardour (proc)
    local insert = proc:to_insert ()
    insert:enable (false)
    settle (0.2)
    say (string.format ("%-26s %s; plug-in running: %s", "  bypassed by Ardour:", other_controls (proc),
                        tostring (proc:active ())))
    insert:enable (true)
    settle (0.2)
    say (string.format ("%-26s %s", "  and back on:", other_controls (proc)))
end

-- Lua must let go of every object of a session before Ardour closes it: one collected later
-- would reach into the closed session.
local function close ()
    collectgarbage ()
    close_session ()
end

local function insert_and_set ()
    assert (create_session (folder, "kelmor", 48000), "could not create a session in " .. folder)
    local tracks = Session:new_audio_track (2, 2, nil, 1, "Kelmor", ARDOUR.PresentationInfo.max_order,
                                            ARDOUR.TrackMode.Normal, true)
    assert (tracks:size () == 1, "could not add a track")
    local proc = ARDOUR.LuaAPI.new_plugin (Session, plugins[format][1], plugins[format][2], "")
    assert (not proc:isnil (), "Ardour does not know the " .. format .. " plug-in " .. plugins[format][1])
    tracks:front ():add_processor_by_index (proc, 0, nil, true)
    settle (1)
    show ("right after insertion", "start")
    say (string.format ("%-26s %s", "  Ardour's other controls:", other_controls (the_insert ())))
    bypass_in_ardour (the_insert ())
    plugin_side (the_insert ())

    local found = controls (the_insert ())
    for _, param in ipairs (params) do
        local control, value = control_for (found, param), param.set
        if normalised (control, param) then value = (value - param.lower) / (param.upper - param.lower) end
        control:set_value (value, PBD.GroupControlDisposition.NoGroup)
    end
    settle (1)
    show ("after Ardour set them", "set")
    Session:save_state ("", false, false, false, false, false)
end

local function reopen_and_play ()
    assert (load_session (folder, "kelmor"), "could not reopen the session")
    settle (1)
    show ("after reopening", "set")
    Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
    settle (2)
    assert (Session:transport_rolling (), "the transport did not roll")
    show ("after 2 s of playback", "set")
    Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
    settle (0.5)
    plugin_side (the_insert ())
end

insert_and_set ()
close ()
reopen_and_play ()
close ()
say ("done")
