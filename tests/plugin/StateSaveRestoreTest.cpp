// The state chunk as hosts store it: its exact bytes, which chunks a restore accepts, and
// what an accepted or rejected chunk does to the tree, the parameters and the window scale.
#include "PluginEditor.h"
#include "StateChunks.h"

#include <gtest/gtest.h>

#include <array>

using namespace StateChunks;

namespace
{
// The exact text a fresh instance saves, with no "size" attribute. It is 248 bytes long, 0xF8, so
// its frame is 8 header bytes + 248 + 1 zero byte = 257.
const std::string freshInstanceText =
    R"(<?xml version="1.0" encoding="UTF-8"?> <ReverseDrune presetName="Default" version="1.0.0">)"
    R"(<PARAM id="engaged" value="1.0"/><PARAM id="input gain" value="0.0"/>)"
    R"(<PARAM id="output gain" value="0.0"/><PARAM id="reverse mix" value="0.0"/></ReverseDrune>)";

/** Everything a rejected chunk must leave alone. */
struct Observed
{
    Bytes chunk;
    // In the order reverseMix, inputGain, outputGain, engaged, as observe fills it.
    std::array<float, 4> rawValues {};
    juce::var currentPreset;
    double editorScale = 0.0;
    // The editor fields stay empty or zero when no editor of this type is open, so two
    // observations with no editor still compare equal.
    juce::Rectangle<int> editorBounds;
    double openEditorScale = 0.0;
    double panelScale = 0.0;
};

Observed observe (EqAudioProcessor& processor)
{
    Observed o;
    o.chunk = save (processor);
    o.rawValues = { processor.reverseMixParam->load(), processor.inputGainParam->load(),
                    processor.outputGainParam->load(), processor.engagedParam->load() };
    o.currentPreset = processor.presetManager->getCurrentPreset().getValue();
    o.editorScale = processor.editorScale;

    // The cast yields null both when no editor is open and when it is of another type.
    if (auto* editor = dynamic_cast<EqAudioProcessorEditor*> (processor.getActiveEditor()))
    {
        o.editorBounds = editor->getBounds();
        o.openEditorScale = editor->editorScale;
        o.panelScale = editor->centralComponents.editorScale;
    }

    return o;
}

void expectSame (const Observed& before, const Observed& after)
{
    EXPECT_EQ (after.chunk, before.chunk);
    EXPECT_EQ (after.rawValues, before.rawValues);
    // Also compares types, so a current preset that turns from void into a string, or from a
    // string into a number with the same text, counts as a change. The stream prints both values
    // on failure.
    EXPECT_TRUE (after.currentPreset.equalsWithSameType (before.currentPreset))
        << after.currentPreset.toString() << " vs " << before.currentPreset.toString();
    EXPECT_EQ (after.editorScale, before.editorScale);
    EXPECT_EQ (after.editorBounds, before.editorBounds);
    EXPECT_EQ (after.openEditorScale, before.openEditorScale);
    EXPECT_EQ (after.panelScale, before.panelScale);
}

// Writes the length little-endian at offsets 4 to 7. For example, 60 becomes 3C 00 00 00 and
// 0x80000000 becomes 00 00 00 80.
void setLengthField (Bytes& chunk, std::uint32_t length)
{
    for (int i = 0; i < 4; ++i)
        chunk[static_cast<size_t> (4 + i)] = static_cast<std::uint8_t> (length >> (8 * i));
}

// A missing property reads as an empty string.
std::string presetNameOf (EqAudioProcessor& processor)
{
    return processor.valueTreeState.state["presetName"].toString().toStdString();
}
} // namespace

TEST (StateSave, FreshInstanceWritesTheExactChunk)
{
    EqAudioProcessor processor;

    // 248 is the 0xF8 in the length field below.
    ASSERT_EQ (freshInstanceText.size(), 248u);
    Bytes expected { 'V', 'C', '2', '!', 0xF8, 0x00, 0x00, 0x00 };
    expected.insert (expected.end(), freshInstanceText.begin(), freshInstanceText.end());
    expected.push_back (0);

    const auto chunk = save (processor);
    EXPECT_EQ (chunk.size(), 257u);
    EXPECT_EQ (chunk, expected);
}

TEST (StateSave, SavingTwiceGivesIdenticalBytes)
{
    EqAudioProcessor processor;
    processor.valueTreeState.getParameter (ParamIDs::reverseMix)->setValueNotifyingHost (0.3f);

    const auto first = save (processor);
    EXPECT_EQ (save (processor), first);
}

TEST (StateSave, SaveReplacesWhateverTheBlockHeld)
{
    EqAudioProcessor processor;
    // 4096 bytes, zeroed and then filled with 0xAB. The size of 257 afterwards shows that the save
    // replaces the contents rather than appending to them or writing into the old bytes.
    juce::MemoryBlock block (4096, true);
    block.fillWith (0xAB);

    processor.getStateInformation (block);

    EXPECT_EQ (block.getSize(), 257u);
    EXPECT_EQ (Bytes (static_cast<const std::uint8_t*> (block.getData()),
                      static_cast<const std::uint8_t*> (block.getData()) + block.getSize()),
               save (processor));
}

TEST (StateSave, ParameterValuesAreWrittenAsTheDoublesOfTheirFloats)
{
    EqAudioProcessor processor;
    processor.valueTreeState.getParameter (ParamIDs::reverseMix)->setValueNotifyingHost (0.3f);

    // 0.3f is stored as the float nearest 0.3 and written as that float's value as a double, to 15
    // significant digits.
    EXPECT_NE (savedText (processor).find (R"(<PARAM id="reverse mix" value="0.300000011920929"/>)"), std::string::npos);
}

/** Starts every case from a state unlike a fresh one, so that a rejected chunk that
    changed anything shows. */
class StateRestore : public ::testing::Test
{
protected:
    // Every field differs from a fresh instance: engaged 0, input -6 dB, output 3.5 dB, mix 0.25
    // and size 1.0.
    void SetUp() override
    {
        restore (processor, frame (stateText (R"(presetName="Before" version="1.0.0" size="1.0")", "0.0", "-6.0", "3.5", "0.25")));
        ASSERT_EQ (presetNameOf (processor), "Before");
        ASSERT_EQ (processor.editorScale, 1.0);
        ASSERT_EQ (processor.engagedParam->load(), 0.0f);
    }

    EqAudioProcessor processor;
};

TEST_F (StateRestore, StoredSizeSnapsToOneOfThreeScalesAndKeepsItsText)
{
    struct SizeCase
    {
        std::string stored;
        double scale;
    };

    // Snapping by example: 0.9 and 2 give 1.0; 0.875, 0.8 and 0.7 give 0.75; 0.625 and 0.5 give
    // 0.5. Zero, negative, empty and unparsable texts also give 0.5. The stored text itself stays
    // as written in every case.
    const SizeCase cases[] = {
        { "1.0", 1.0 },   { "0.9", 1.0 },   { "0.875", 0.75 }, { "0.75", 0.75 }, { "0.7", 0.75 },
        { "0.625", 0.5 }, { "0.5", 0.5 },   { "0", 0.5 },      { "-1", 0.5 },    { "letters", 0.5 },
        { "", 0.5 },      { "nan", 0.5 },   { "0.8", 0.75 },   { "2", 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("size=\"" + c.stored + "\"");
        processor.editorScale = 0.25; // none of the three: every case must set it

        restore (processor, frame (stateText (R"(presetName="Sized" version="1.0.0" size=")" + c.stored + R"(")")));

        EXPECT_EQ (processor.editorScale, c.scale);
        // The restored "size" stays the string it was read as, even where it is not a number, and
        // is saved back character for character.
        EXPECT_TRUE (processor.valueTreeState.state["size"].isString());
        EXPECT_EQ (processor.valueTreeState.state["size"].toString().toStdString(), c.stored);
        EXPECT_NE (savedText (processor).find (R"( version="1.0.0" size=")" + c.stored + R"(">)"), std::string::npos);
    }
}

TEST_F (StateRestore, MissingSizeGivesTheMiddleScaleAndIsWrittenLast)
{
    restore (processor, frame (stateText (R"(presetName="NoSize" version="1.0.0")")));

    EXPECT_EQ (processor.editorScale, 0.75);
    // Unlike a stored size, the missing one is filled in as the double 0.75, and the save writes
    // it after "version".
    EXPECT_TRUE (processor.valueTreeState.state["size"].isDouble());
    EXPECT_EQ (savedText (processor), stateText (R"(presetName="NoSize" version="1.0.0" size="0.75")"));
}

TEST_F (StateRestore, RootTagMatchesWithoutLetterCaseAndIsWrittenBackAsStored)
{
    // The last argument replaces the root tag with an all-lower-case one.
    restore (processor, frame (stateText (R"(presetName="Lower" version="1.0.0" size="0.5")", "1.0", "0.0", "0.0", "0.0", "reversedrune")));

    EXPECT_EQ (presetNameOf (processor), "Lower");
    EXPECT_EQ (processor.editorScale, 0.5);
    // The tag is saved back in lower case, as it was read.
    EXPECT_EQ (savedText (processor), stateText (R"(presetName="Lower" version="1.0.0" size="0.5")", "1.0", "0.0", "0.0", "0.0", "reversedrune"));

    // The tree now carries the lower-case type; the usual spelling is still accepted.
    restore (processor, frame (stateText (R"(presetName="Upper" version="1.0.0" size="1.0")")));
    EXPECT_EQ (presetNameOf (processor), "Upper");
}

TEST_F (StateRestore, TakesTheWholeTreeAsStored)
{
    // No presetName or version, PARAM children in another order and an unknown child. The save
    // below must reproduce this text exactly, so nothing is dropped, added or reordered.
    const auto text = xmlDeclaration + R"(<ReverseDrune size="0.5" extra="kept">)"
                    + R"(<PARAM id="reverse mix" value="0.5"/><PARAM id="engaged" value="1.0"/>)"
                    + R"(<Unknown a="b"/><PARAM id="input gain" value="-3.0"/><PARAM id="output gain" value="2.0"/>)"
                    + "</ReverseDrune>";

    restore (processor, frame (text));

    EXPECT_FALSE (processor.valueTreeState.state.hasProperty ("presetName"));
    EXPECT_FALSE (processor.valueTreeState.state.hasProperty ("version"));
    // With no presetName attribute the current preset becomes void rather than an empty string.
    EXPECT_TRUE (processor.presetManager->getCurrentPreset().getValue().isVoid());
    EXPECT_EQ (processor.reverseMixParam->load(), 0.5f);
    EXPECT_EQ (processor.inputGainParam->load(), -3.0f);
    EXPECT_EQ (processor.outputGainParam->load(), 2.0f);
    EXPECT_EQ (processor.engagedParam->load(), 1.0f);
    EXPECT_EQ (savedText (processor), text);
}

TEST_F (StateRestore, ValuesThatAreNotNumbersFallBackToTheParameterDefaults)
{
    // Each value falls back to its parameter's default (engaged 1.0, the other three 0.0), and the
    // saved text then shows those defaults.
    restore (processor, frame (stateText (R"(presetName="Broken" version="1.0.0" size="1.0")", "nan", "NaN", "inf", "-nan")));

    EXPECT_EQ (presetNameOf (processor), "Broken");
    EXPECT_EQ (processor.engagedParam->load(), 1.0f);
    EXPECT_EQ (processor.inputGainParam->load(), 0.0f);
    EXPECT_EQ (processor.outputGainParam->load(), 0.0f);
    EXPECT_EQ (processor.reverseMixParam->load(), 0.0f);
    EXPECT_EQ (savedText (processor), stateText (R"(presetName="Broken" version="1.0.0" size="1.0")"));

    // Found by the state fuzzer: the parameter state binds a parameter to any child whose "id"
    // names it, not only to "PARAM" children.
    const auto otherType = xmlDeclaration + R"(<ReverseDrune presetName="Typed"><PABAM id="engaged" value="nan"/>)"
                         + R"(<PARCM id="input gain" value="nan"/></ReverseDrune>)";
    restore (processor, frame (otherType));
    EXPECT_EQ (presetNameOf (processor), "Typed");
    EXPECT_EQ (processor.engagedParam->load(), 1.0f);
    EXPECT_EQ (processor.inputGainParam->load(), 0.0f);
}

TEST_F (StateRestore, RejectedChunksChangeNothing)
{
    // Every rejected case below is this accepted chunk with one change, or a small text of its
    // own, so the change alone is what the restore must refuse.
    const auto accepted = frame (stateText (R"(presetName="After" version="2.0" size="0.5")", "1.0", "1.0", "1.0", "0.5"));

    const auto withLength = [&] (std::uint32_t length)
    {
        auto chunk = accepted;
        setLengthField (chunk, length);
        return chunk;
    };
    const auto withByte = [&] (size_t offset, std::uint8_t value)
    {
        auto chunk = accepted;
        chunk[offset] = value;
        return chunk;
    };

    // "length with its top bit set" would be negative as a signed 32-bit count. "length 0" and
    // "zero byte at offset 8" both leave an empty text. A length of 60 ends the text 21 bytes past
    // the 39-byte declaration, inside the root's opening tag.
    const struct
    {
        const char* what;
        Bytes chunk;
    } cases[] = {
        { "no bytes", {} },
        { "the header alone", Bytes (accepted.begin(), accepted.begin() + 8) },
        { "a header and one byte", Bytes (accepted.begin(), accepted.begin() + 9) },
        { "wrong magic", withByte (3, '?') },
        { "magic in the other byte order", withByte (0, '!') },
        { "length 0", withLength (0) },
        { "length with its top bit set", withLength (0x80000000u | static_cast<std::uint32_t> (accepted.size() - 9)) },
        { "length of all ones", withLength (0xFFFFFFFFu) },
        { "zero byte at offset 8", withByte (8, 0) },
        { "length cutting the text short", withLength (60) },
        { "attribute without a value", frame (xmlDeclaration + R"(<ReverseDrune presetName version="2.0"/>)") },
        { "unmatched quotes", frame (xmlDeclaration + R"(<ReverseDrune presetName="After/>)") },
        { "unterminated comment", frame (xmlDeclaration + R"(<ReverseDrune presetName="After"><!-- </ReverseDrune>)") },
        { "tag name missing", frame (xmlDeclaration + "< />") },
        { "plain words", frame ("not a state at all") },
        { "declaration only", frame (xmlDeclaration) },
        { "another root tag", frame (stateText (R"(presetName="After" version="2.0" size="0.5")", "1.0", "1.0", "1.0", "0.5", "OtherPlugin")) },
        { "our tag with a suffix", frame (stateText (R"(presetName="After" version="2.0" size="0.5")", "1.0", "1.0", "1.0", "0.5", "ReverseDruneX")) },
    };

    // The editor is open, so each rejected case must also leave its bounds and both editor scales
    // as they were: 980 by 980 at (40, 30).
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->setTopLeftPosition (40, 30);
    ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (40, 30, 980, 980));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = observe (processor);
        restore (processor, c.chunk);
        expectSame (before, observe (processor));
    }

    // The chunk every case was made from is itself accepted.
    restore (processor, accepted);
    EXPECT_EQ (presetNameOf (processor), "After");
    EXPECT_EQ (processor.editorScale, 0.5);
    // The accepted chunk halves the editor in place, to 490 by 490 at the same corner.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (40, 30, 490, 490));
}

TEST_F (StateRestore, TextsTheReaderTakesAsTheyAreAreRestored)
{
    const std::string body = R"(<ReverseDrune presetName="After" version="1.0.0" size="0.5">)"
                             R"(<PARAM id="reverse mix" value="0.25"/></ReverseDrune>)";
    struct Case
    {
        const char* what;
        std::string text;
    };
    // Leading white space of any of these kinds, a missing declaration or a newline after the
    // declaration must not make the restore refuse the text.
    const Case cases[] = {
        { "as saved", xmlDeclaration + body },
        { "without a declaration", body },
        { "a space before the declaration", " " + xmlDeclaration + body },
        { "a newline before the declaration", "\n" + xmlDeclaration + body },
        { "a Windows line end and a tab before the declaration", "\r\n\t" + xmlDeclaration + body },
        { "white space before the element", " \n" + body },
        { "a newline after the declaration", R"(<?xml version="1.0" encoding="UTF-8"?>)" "\n" + body },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Reset to "Before" each time, so every case must itself change the state to "After".
        restore (processor, frame (stateText (R"(presetName="Before" version="1.0.0" size="1.0")")));
        ASSERT_EQ (presetNameOf (processor), "Before");

        restore (processor, frame (c.text));

        EXPECT_EQ (presetNameOf (processor), "After");
        EXPECT_EQ (processor.reverseMixParam->load(), 0.25f);
        EXPECT_EQ (processor.editorScale, 0.5);
    }
}

TEST_F (StateRestore, NoDataOrANegativeCountChangesNothing)
{
    const auto chunk = frame (stateText (R"(presetName="After" version="1.0.0")"));
    const auto before = observe (processor);

    // A null pointer or a negative size (from -1 down to the lowest int) must be ignored, even
    // with a real chunk behind the pointer.
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (nullptr, static_cast<int> (chunk.size()));
    processor.setStateInformation (chunk.data(), -1);
    processor.setStateInformation (chunk.data(), std::numeric_limits<int>::min());

    expectSame (before, observe (processor));
}

TEST_F (StateRestore, LengthFieldLongerThanTheChunkIsCutToTheBytesPresent)
{
    auto chunk = frame (stateText (R"(presetName="Long" version="1.0.0" size="0.5")"));
    // The length field claims 1 MiB, far past the chunk, and the restore still takes the text from
    // the bytes actually given.
    setLengthField (chunk, 1u << 20);
    restore (processor, chunk);
    EXPECT_EQ (presetNameOf (processor), "Long");

    // Without its terminating zero byte as well.
    chunk = frame (stateText (R"(presetName="Unterminated" version="1.0.0" size="0.5")"));
    // The chunk loses its closing zero, and its length field becomes the largest positive 32-bit
    // int.
    chunk.pop_back();
    setLengthField (chunk, 0x7FFFFFFFu);
    restore (processor, chunk);
    EXPECT_EQ (presetNameOf (processor), "Unterminated");
}

TEST_F (StateRestore, NothingPastTheGivenBytesIsRead)
{
    // The bytes handed over end inside the root element; the rest of a well-formed text lies
    // just behind them in memory. Reading it would turn a broken chunk into an accepted one.
    const auto whole = frame (xmlDeclaration + R"(<ReverseDrune presetName="Cut" version="1.0.0"/>)", 0x7FFFFFFFu);
    // Dropping the last 20 bytes, the closing zero and the 19 characters before it, ends the given
    // bytes at presetName="Cut, before the value's closing quote.
    const auto given = static_cast<int> (whole.size()) - 20;

    processor.setStateInformation (whole.data(), given);

    EXPECT_EQ (presetNameOf (processor), "Before");
}

TEST_F (StateRestore, TextEndsAtItsFirstZeroByte)
{
    const auto text = stateText (R"(presetName="Zero" version="1.0.0" size="0.5")");
    // The length covers the text, the zero byte and the 17 characters of "<trailing garbage":
    // text.size() + 18. frame adds its own zero after that.
    auto chunk = frame (text + std::string (1, '\0') + "<trailing garbage", static_cast<std::uint32_t> (text.size() + 18));

    restore (processor, chunk);

    EXPECT_EQ (presetNameOf (processor), "Zero");
}

TEST (StateRoundTrip, EverythingComesBackInANewInstance)
{
    EqAudioProcessor source;
    auto& parameters = source.valueTreeState;
    // Takes a plain value such as -6.5 dB, maps it to the parameter's 0 to 1 range and sets it as
    // a host would.
    const auto setDenormalised = [&] (const char* id, float value)
    {
        auto* parameter = parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };
    setDenormalised (ParamIDs::reverseMix, 0.3f);
    setDenormalised (ParamIDs::inputGain, -6.5f);
    setDenormalised (ParamIDs::outputGain, 7.2f);
    setDenormalised (ParamIDs::engaged, 0.0f);

    // Holds quotes, an ampersand, angle brackets, non-ASCII letters, a tab and other punctuation.
    // The find below shows each of them escaped in the saved text.
    const auto presetName = juce::String::fromUTF8 (u8"Night \"Drive\" & Dawn <é> — Ærø ✓\ttab 'q' ^`");
    parameters.state.setProperty ("presetName", presetName, nullptr);
    // Set as the double 0.5. It is saved as "0.5" and comes back from the restore as that string.
    parameters.state.setProperty ("size", 0.5, nullptr); // as the resize button writes it

    const auto chunk = save (source);
    const auto text = std::string (chunk.begin() + 8, chunk.end() - 1);
    EXPECT_NE (text.find (R"(presetName="Night &quot;Drive&quot; &amp; Dawn &lt;&#233;&gt; &#8212; &#198;r&#248; &#10003;&#9;tab 'q' &#94;&#96;")"),
               std::string::npos);
    EXPECT_NE (text.find (R"( size="0.5">)"), std::string::npos);

    EqAudioProcessor restored;
    restore (restored, chunk);

    EXPECT_EQ (restored.reverseMixParam->load(), source.reverseMixParam->load());
    EXPECT_EQ (restored.inputGainParam->load(), source.inputGainParam->load());
    EXPECT_EQ (restored.outputGainParam->load(), source.outputGainParam->load());
    EXPECT_EQ (restored.engagedParam->load(), 0.0f);
    EXPECT_EQ (restored.valueTreeState.state["presetName"].toString(), presetName);
    EXPECT_EQ (restored.presetManager->getCurrentPreset().toString(), presetName);
    EXPECT_EQ (restored.valueTreeState.state["size"].toString(), "0.5");
    EXPECT_EQ (restored.editorScale, 0.5);
    // The restored instance must save byte for byte what the source saved.
    EXPECT_EQ (save (restored), chunk);
}
