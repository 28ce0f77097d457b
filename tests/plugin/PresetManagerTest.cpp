// The preset folder made at start-up and the preset name that follows the state tree.
#include "PluginProcessor.h"
#include "StateChunks.h"

#include <gtest/gtest.h>

namespace
{
/** A preset manager on a processor's parameter state, aimed at a folder of the test's own,
    and destroyed before the processor, as the processor's own one is. */
struct ManagerOnFolder
{
    explicit ManagerOnFolder (const juce::File& folder) : manager (processor.valueTreeState, folder) {}

    EqAudioProcessor processor;
    Service::PresetManager manager;
};

class PresetFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Unique per test process: ctest runs the tests of this file side by side.
        root = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("KelmorPresetFolderTest-" + juce::Uuid().toString());
        ASSERT_TRUE (root.createDirectory());
    }

    void TearDown() override { root.deleteRecursively(); }

    juce::File companyFolder() const { return root.getChildFile ("Pellark DSP"); }
    juce::File presetFolder() const { return companyFolder().getChildFile ("Kelmor Drune Presets"); }

    juce::File root;
};
} // namespace

TEST (PresetFolderLocation, IsTheCompanyAndProductFolderInTheSharedDocuments)
{
    const auto expected = juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory)
                              .getChildFile ("Pellark DSP")
                              .getChildFile ("Kelmor Drune Presets");
    EXPECT_EQ (Service::PresetManager::defaultDirectory, expected);
#if JUCE_LINUX
    EXPECT_EQ (Service::PresetManager::defaultDirectory.getFullPathName(), "/opt/Pellark DSP/Kelmor Drune Presets");
#endif
    EXPECT_EQ (Service::PresetManager::extension, "preset");
    EXPECT_EQ (Service::PresetManager::presetNameProperty, "presetName");
}

TEST (PresetFolderLocation, AProcessorMakesTheRealFolder)
{
    EqAudioProcessor processor;
    EXPECT_TRUE (Service::PresetManager::defaultDirectory.isDirectory());
}

TEST_F (PresetFolder, FirstConstructionCreatesTheFolderAndItsParent)
{
    ManagerOnFolder instance (presetFolder());

    EXPECT_TRUE (companyFolder().isDirectory());
    EXPECT_TRUE (presetFolder().isDirectory());
    EXPECT_EQ (presetFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (PresetFolder, LaterConstructionsLeaveTheFolderAndItsContentAlone)
{
    {
        ManagerOnFolder first (presetFolder());
    }
    const auto saved = presetFolder().getChildFile ("Mine.preset");
    ASSERT_TRUE (saved.replaceWithText ("user data"));

    ManagerOnFolder second (presetFolder());
    ManagerOnFolder third (presetFolder());

    EXPECT_EQ (saved.loadFileAsString(), "user data");
    EXPECT_EQ (presetFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetFolder, AFolderDeletedWhileRunningComesBackOnlyWithTheNextConstruction)
{
    ManagerOnFolder running (presetFolder());
    ASSERT_TRUE (presetFolder().deleteRecursively());

    running.processor.valueTreeState.state.setProperty ("presetName", "Still running", nullptr);
    EXPECT_FALSE (presetFolder().exists());

    ManagerOnFolder next (presetFolder());
    EXPECT_TRUE (presetFolder().isDirectory());
}

TEST_F (PresetFolder, AFileAtThePresetFolderPathCountsAsExisting)
{
    ASSERT_TRUE (companyFolder().createDirectory());
    ASSERT_TRUE (presetFolder().replaceWithText ("not a folder"));

    ManagerOnFolder instance (presetFolder());

    EXPECT_TRUE (presetFolder().existsAsFile());
    EXPECT_EQ (presetFolder().loadFileAsString(), "not a folder");
}

TEST_F (PresetFolder, AFolderThatCannotBeMadeIsIgnored)
{
    // A file where the company folder should be: neither folder can be made.
    ASSERT_TRUE (companyFolder().replaceWithText ("in the way"));

    ManagerOnFolder instance (presetFolder());

    EXPECT_TRUE (companyFolder().existsAsFile());
    EXPECT_FALSE (presetFolder().exists());
    EXPECT_EQ (instance.manager.getCurrentPreset().toString(), "Default");

    // The processor works as usual.
    EXPECT_EQ (StateChunks::save (instance.processor).size(), 257u);
}

TEST (PresetName, StartsAtDefaultAndFollowsTheTree)
{
    EqAudioProcessor processor;
    const auto& currentPreset = processor.presetManager->getCurrentPreset();
    EXPECT_EQ (currentPreset.toString(), "Default");

    processor.valueTreeState.state.setProperty ("presetName", "Edited", nullptr);
    EXPECT_EQ (currentPreset.toString(), "Edited");
}

TEST (PresetName, FollowsTheNewTreeAfterEveryRestore)
{
    using namespace StateChunks;
    EqAudioProcessor processor;
    const auto& currentPreset = processor.presetManager->getCurrentPreset();
    auto treeBefore = processor.valueTreeState.state;

    restore (processor, frame (stateText (R"(presetName="Restored" version="1.0.0")")));
    EXPECT_EQ (currentPreset.toString(), "Restored");

    // Bound to the restored tree, no longer to the one it replaced.
    treeBefore.setProperty ("presetName", "Old tree", nullptr);
    EXPECT_EQ (currentPreset.toString(), "Restored");
    processor.valueTreeState.state.setProperty ("presetName", "New tree", nullptr);
    EXPECT_EQ (currentPreset.toString(), "New tree");

    restore (processor, frame (stateText (R"(version="1.0.0")")));
    EXPECT_TRUE (currentPreset.getValue().isVoid());
    EXPECT_FALSE (processor.valueTreeState.state.hasProperty ("presetName"));

    restore (processor, frame (stateText (R"(presetName="Again" version="1.0.0")")));
    EXPECT_EQ (currentPreset.toString(), "Again");
}

TEST (PresetName, DestroyingAProcessorNeverReachesItsDestroyedManager)
{
    // A host may keep a copy of the state tree beyond the processor, and the parameter
    // state flushes parameter changes into the tree from a timer. Nothing that happens to
    // the tree afterwards may reach a listener of the destroyed processor (the address
    // sanitizer build turns such a call into a failure).
    auto processor = std::make_unique<EqAudioProcessor>();
    auto retained = processor->valueTreeState.state;
    processor->valueTreeState.getParameter (ParamIDs::reverseMix)->setValueNotifyingHost (0.7f);
    StateChunks::restore (*processor, StateChunks::frame (StateChunks::stateText (R"(presetName="Late" version="1.0.0")")));
    auto restoredTree = processor->valueTreeState.state;

    processor.reset();

    for (auto tree : { retained, restoredTree })
    {
        tree.setProperty ("presetName", "After the processor", nullptr);
        for (auto child : tree)
            child.setProperty ("value", 0.1, nullptr);
        tree.appendChild (juce::ValueTree ("PARAM"), nullptr);
        tree.removeAllChildren (nullptr);
    }

    EXPECT_EQ (retained["presetName"].toString(), "After the processor");
}
