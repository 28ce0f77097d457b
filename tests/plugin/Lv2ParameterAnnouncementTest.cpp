// Under JUCE's LV2 wrapper the processor tells the wrapper every parameter's value when it is
// prepared and after a restore, so that a host drawing its own controls from what the plug-in
// sends (jalv's generic window) can show the real values.
// Under every other wrapper nothing is announced, and the saved state never changes.
#include "StateChunks.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace StateChunks;

namespace
{
using WrapperType = juce::AudioProcessor::WrapperType;

/** What a wrapper listening to the processor hears: the last value per parameter index. */
class ParameterChangeRecorder : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { heard[index] = value; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::map<int, float> heard;
};

/** A processor built as the given wrapper builds it. */
std::unique_ptr<EqAudioProcessor> makeProcessorFor (WrapperType type)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<EqAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

/** A restore that changes "reverse mix" only; the other three keep their defaults. */
const Bytes mixOnlyChunk = frame (stateText (R"(presetName="Default" version="1.0.0" size="0.75")",
                                             "1.0", "0.0", "0.0", "0.25"));

/** Indices in the host-visible order: reverse mix, input gain, output gain, engaged. */
const std::map<int, float> defaultsNormalised { { 0, 0.0f }, { 1, 0.5f }, { 2, 0.5f }, { 3, 1.0f } };
const std::map<int, float> afterMixOnlyRestore { { 0, 0.25f }, { 1, 0.5f }, { 2, 0.5f }, { 3, 1.0f } };
} // namespace

struct AnnouncementCase
{
    const char* name;
    WrapperType type;
    std::map<int, float> heardOnPrepare;
    std::map<int, float> heardOnRestore;
};

void PrintTo (const AnnouncementCase& c, std::ostream* os) { *os << c.name; }

class Lv2ParameterAnnouncement : public ::testing::TestWithParam<AnnouncementCase>
{
};

TEST_P (Lv2ParameterAnnouncement, WrapperHearsEveryValueOnlyUnderLv2)
{
    const auto& c = GetParam();
    auto processor = makeProcessorFor (c.type);
    ParameterChangeRecorder recorder;
    processor->addListener (&recorder);

    processor->prepareToPlay (48000.0, 512);
    EXPECT_EQ (recorder.heard, c.heardOnPrepare);

    recorder.heard.clear();
    restore (*processor, mixOnlyChunk);
    EXPECT_EQ (recorder.heard, c.heardOnRestore);

    processor->removeListener (&recorder);
}

// Outside LV2 a restore reports only what it changed, as the framework always did.
INSTANTIATE_TEST_SUITE_P (
    Wrappers,
    Lv2ParameterAnnouncement,
    ::testing::Values (AnnouncementCase { "LV2", juce::AudioProcessor::wrapperType_LV2, defaultsNormalised, afterMixOnlyRestore },
                       AnnouncementCase { "VST3", juce::AudioProcessor::wrapperType_VST3, {}, { { 0, 0.25f } } },
                       AnnouncementCase { "Standalone", juce::AudioProcessor::wrapperType_Standalone, {}, { { 0, 0.25f } } },
                       AnnouncementCase { "Undefined", juce::AudioProcessor::wrapperType_Undefined, {}, { { 0, 0.25f } } }),
    [] (const ::testing::TestParamInfo<AnnouncementCase>& paramInfo) { return std::string (paramInfo.param.name); });

// The announcement must not touch what a save writes, even for a restored chunk whose entries
// the parameter state would fill in if it still had them marked as due (a "PARAM" without a
// value, a parameter missing altogether).
TEST (Lv2ParameterAnnouncementState, SavesTheSameBytesAsAnyOtherWrapper)
{
    const auto incompleteChunk = frame (xmlDeclaration
                                        + R"(<ReverseDrune presetName="Default" version="1.0.0" size="0.5">)"
                                          R"(<PARAM id="engaged" value="0.0"/><PARAM id="input gain"/>)"
                                          R"(<PARAM id="reverse mix" value="0.5"/></ReverseDrune>)");

    const auto sequence = [&] (WrapperType type)
    {
        auto processor = makeProcessorFor (type);
        std::vector<std::string> saves;
        const auto saveAsText = [&] { const auto chunk = save (*processor); saves.emplace_back (chunk.begin(), chunk.end()); };
        saveAsText();
        // No save in between: a save writes whatever is due and would hide it.
        processor->prepareToPlay (44100.0, 256);
        restore (*processor, incompleteChunk);
        saveAsText();
        restore (*processor, mixOnlyChunk);
        saveAsText();
        return saves;
    };

    EXPECT_EQ (sequence (juce::AudioProcessor::wrapperType_LV2), sequence (juce::AudioProcessor::wrapperType_VST3));
}
