/*
 * Checks the embedded image table against the generated resource lookup. Each of the seventeen
 * images must be an RGBA PNG of its listed size, must be found under its resource name but not its
 * file name, and must appear in table order. A local copy of the lookup's name hash shows two
 * things: the names hash apart, and a different name with an equal hash still finds the resource
 * through the resource lookup, while the file-name lookup does not.
 */
#include "BinaryData.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <cstring>

namespace
{
// One row of expectations: the lookup identifier, the original file name, the embedded bytes with
// their length, and the pixel size stored in the PNG header.
struct EmbeddedImage
{
    const char* resourceName;
    const char* fileName;
    const char* data;
    int size;
    int width;
    int height;
};

// Lets GoogleTest name a failing parameter by its file name instead of dumping the struct's bytes.
void PrintTo (const EmbeddedImage& image, std::ostream* os)
{
    *os << image.fileName;
}

/** The seventeen images in their table order. */
const EmbeddedImage embeddedImages[] = {
    { "background_png", "background.png", BinaryData::background_png, BinaryData::background_pngSize, 980, 980 },
    { "bglight_png", "bg-light.png", BinaryData::bglight_png, BinaryData::bglight_pngSize, 980, 980 },
    { "buttonbypassoff_png", "button-bypass-off.png", BinaryData::buttonbypassoff_png, BinaryData::buttonbypassoff_pngSize, 105, 66 },
    { "buttonbypasson_png", "button-bypass-on.png", BinaryData::buttonbypasson_png, BinaryData::buttonbypasson_pngSize, 105, 66 },
    { "buttongainoff_png", "button-gain-off.png", BinaryData::buttongainoff_png, BinaryData::buttongainoff_pngSize, 108, 69 },
    { "buttongainon_png", "button-gain-on.png", BinaryData::buttongainon_png, BinaryData::buttongainon_pngSize, 105, 66 },
    { "buttonbigir_png", "button-big-ir.png", BinaryData::buttonbigir_png, BinaryData::buttonbigir_pngSize, 406, 409 },
    { "buttonbig_png", "button-big.png", BinaryData::buttonbig_png, BinaryData::buttonbig_pngSize, 406, 409 },
    { "rotary_png", "rotary.png", BinaryData::rotary_png, BinaryData::rotary_pngSize, 57, 58 },
    { "buttonbigdial_png", "button-big-dial.png", BinaryData::buttonbigdial_png, BinaryData::buttonbigdial_pngSize, 499, 500 },
    { "resizehover_png", "resize-hover.png", BinaryData::resizehover_png, BinaryData::resizehover_pngSize, 56, 55 },
    { "resize_png", "resize.png", BinaryData::resize_png, BinaryData::resize_pngSize, 56, 55 },
    { "rotarydial_png", "rotary-dial.png", BinaryData::rotarydial_png, BinaryData::rotarydial_pngSize, 55, 55 },
    { "settingsgearhover_png", "settings-gear-hover.png", BinaryData::settingsgearhover_png, BinaryData::settingsgearhover_pngSize, 53, 52 },
    { "settingsgear_png", "settings-gear.png", BinaryData::settingsgear_png, BinaryData::settingsgear_pngSize, 53, 52 },
    { "tunerhover_png", "tuner-hover.png", BinaryData::tunerhover_png, BinaryData::tunerhover_pngSize, 49, 42 },
    { "tuner_png", "tuner.png", BinaryData::tuner_png, BinaryData::tuner_pngSize, 49, 42 },
};

// Reads four bytes as an unsigned big-endian number, the byte order PNG uses for header fields;
// bytes 00 00 03 D4 give 980.
juce::uint32 bigEndian32 (const char* bytes)
{
    // Works on unsigned bytes so a byte of 0x80 or more is not sign-extended before the shifts.
    const auto* b = reinterpret_cast<const juce::uint8*> (bytes);
    return (static_cast<juce::uint32> (b[0]) << 24) | (static_cast<juce::uint32> (b[1]) << 16)
           | (static_cast<juce::uint32> (b[2]) << 8) | static_cast<juce::uint32> (b[3]);
}

/** The resource-name hash: h = 31 h + c over the name's bytes taken as signed chars. */
juce::uint32 nameHash (const char* name)
{
    // The arithmetic wraps modulo 2^32. For example, "ab" gives 31 * 97 + 98 = 3105.
    juce::uint32 h = 0;

    for (; *name != 0; ++name)
        h = 31u * h + static_cast<juce::uint32> (static_cast<juce::int32> (static_cast<signed char> (*name)));

    return h;
}

class EmbeddedImageTest : public testing::TestWithParam<EmbeddedImage>
{
};

TEST_P (EmbeddedImageTest, IsAnRgbaPngOfItsTableSize)
{
    const auto& image = GetParam();
    // The header checks read up to offset 28 and the IEND check reads from size - 8, so a shorter
    // blob would put those reads outside the data.
    ASSERT_GT (image.size, 57);
    const auto* bytes = image.data;

    // The PNG signature comes first. IHDR must be the first chunk, with its type at offset 12
    // after the 4-byte length and the width and height at 16 and 20.
    EXPECT_EQ (std::memcmp (bytes, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ (std::memcmp (bytes + 12, "IHDR", 4), 0);
    EXPECT_EQ (bigEndian32 (bytes + 16), static_cast<juce::uint32> (image.width));
    EXPECT_EQ (bigEndian32 (bytes + 20), static_cast<juce::uint32> (image.height));
    // Bit depth 8 with colour type 6 means 8 bits per RGBA channel.
    EXPECT_EQ (bytes[24], 8) << "bits per channel";
    EXPECT_EQ (bytes[25], 6) << "colour type RGBA";
    EXPECT_EQ (bytes[28], 0) << "interlace method";

    // Ends with the IEND chunk, followed by the unit's zero terminator.
    EXPECT_EQ (std::memcmp (bytes + image.size - 8, "IEND", 4), 0);
    EXPECT_EQ (bytes[image.size], 0);

    const auto decoded = juce::ImageFileFormat::loadFrom (image.data, static_cast<size_t> (image.size));
    ASSERT_TRUE (decoded.isValid());
    EXPECT_EQ (decoded.getWidth(), image.width);
    EXPECT_EQ (decoded.getHeight(), image.height);
}

TEST_P (EmbeddedImageTest, IsFoundByBothLookups)
{
    const auto& image = GetParam();
    int size = -1;

    // A hit returns the very pointer of the BinaryData symbol and writes its length to size.
    EXPECT_EQ (BinaryData::getNamedResource (image.resourceName, size), image.data);
    EXPECT_EQ (size, image.size);
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (image.resourceName), image.fileName);

    // The file name is not a resource name.
    size = -1;
    // A miss also resets size to 0 instead of leaving -1.
    EXPECT_EQ (BinaryData::getNamedResource (image.fileName, size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (image.fileName), nullptr);
}

// Test names use the resource name, because the file names' '-' and '.' are not allowed in
// GoogleTest names.
INSTANTIATE_TEST_SUITE_P (ResourceTable, EmbeddedImageTest, testing::ValuesIn (embeddedImages),
                          [] (const testing::TestParamInfo<EmbeddedImage>& param) { return std::string (param.param.resourceName); });

TEST (BinaryDataLookup, ListsTheResourcesInTableOrder)
{
    // Asserting the count first keeps the loop from indexing past either array when a resource is
    // added or dropped.
    ASSERT_EQ (BinaryData::namedResourceListSize, 17);

    for (int i = 0; i < 17; ++i)
    {
        EXPECT_STREQ (BinaryData::namedResourceList[i], embeddedImages[i].resourceName) << i;
        EXPECT_STREQ (BinaryData::originalFilenames[i], embeddedImages[i].fileName) << i;
    }
}

TEST (BinaryDataLookup, EmptyAndNullNamesFindNothing)
{
    int size = -1;
    EXPECT_EQ (BinaryData::getNamedResource ("", size), nullptr);
    EXPECT_EQ (size, 0);

    size = -1;
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);

    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (""), nullptr);
}

TEST (BinaryDataLookup, NamesAreCaseSensitive)
{
    int size = -1;
    EXPECT_EQ (BinaryData::getNamedResource ("Background_png", size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("Background_png"), nullptr);
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("bglight_png"), "bg-light.png");
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("bg-light.png"), nullptr);
}

TEST (BinaryDataLookup, ResourceNamesHashApart)
{
    // Pins one known result so the local formula is checked against a fixed value, not only
    // against itself.
    EXPECT_EQ (nameHash ("tuner_png"), 0x16A613E4u);

    for (int i = 0; i < 17; ++i)
        for (int j = i + 1; j < 17; ++j)
            EXPECT_NE (nameHash (embeddedImages[i].resourceName), nameHash (embeddedImages[j].resourceName))
                << embeddedImages[i].resourceName << " / " << embeddedImages[j].resourceName;
}

TEST (BinaryDataLookup, ANameWithTheSameHashFindsThatResource)
{
    // Raising one byte by k and lowering the next by 31 k keeps 31 h + c unchanged.
    // In the second name 0xEB must count as -21 (103 - 124), not as 235.
    for (const char* collidingName : { "tuner_poH", "tuner_pr\xeb" })
    {
        // "tuner_poH" raises 'n' by 1 and lowers 'g' (103) by 31 to 'H' (72).
        ASSERT_EQ (nameHash (collidingName), nameHash ("tuner_png")) << collidingName;

        int size = -1;
        // The resource lookup returns the tuner image for a name that only shares its hash.
        EXPECT_EQ (BinaryData::getNamedResource (collidingName, size), BinaryData::tuner_png) << collidingName;
        EXPECT_EQ (size, BinaryData::tuner_pngSize);

        // The file-name lookup compares the names themselves.
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (collidingName), nullptr);
    }
}
} // namespace
