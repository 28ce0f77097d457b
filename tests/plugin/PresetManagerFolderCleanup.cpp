// Every processor a test builds makes the real preset folder in the shared documents folder
// (/opt on Linux). A test run leaves the machine as it found it: the folder goes again when
// the run made it.
#include "PresetManager.h"

#include <gtest/gtest.h>

namespace
{
class PresetFolderCleanup : public ::testing::Environment
{
public:
    void SetUp() override { companyFolderExisted = companyFolder().exists(); }

    void TearDown() override
    {
        if (! companyFolderExisted)
            (void) companyFolder().deleteRecursively();
    }

private:
    static juce::File companyFolder() { return Service::PresetManager::defaultDirectory.getParentDirectory(); }

    bool companyFolderExisted = true;
};

[[maybe_unused]] auto* const cleanup = ::testing::AddGlobalTestEnvironment (new PresetFolderCleanup());
} // namespace
