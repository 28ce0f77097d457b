// Paints the seventeen panel images and writes them as 8-bit RGBA PNGs.
//
//   KelmorArtwork <resources folder> [--preview <file.png> [size]]

#include "Artwork.h"
#include "Canvas.h"
#include "Palette.h"
#include "Preview.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace
{
// Describes one output file: the name it is written under, the exact size its painter must return,
// and the painter itself.
struct Resource
{
    const char* fileName;
    int width;
    int height;
    std::function<juce::Image()> paint;
};

// Entries are painted and written in this order, so a failure stops the run with the earlier files
// already on disk.
std::vector<Resource> resources()
{
    using namespace Artwork;
    return {
        { "background.png", 980, 980, background },
        { "bg-light.png", 980, 980, lightSheen },
        { "button-bypass-off.png", 105, 66, [] { return footswitch (105, 66, true); } },
        { "button-bypass-on.png", 105, 66, [] { return footswitch (105, 66, false); } },
        { "button-gain-off.png", 108, 69, [] { return footswitch (108, 69, false); } },
        { "button-gain-on.png", 105, 66, [] { return footswitch (105, 66, true); } },
        { "button-big-ir.png", 406, 409, [] { return bigBody (Palette::brass); } },
        { "button-big.png", 406, 409, [] { return bigBody (Palette::gunmetal); } },
        { "rotary.png", 57, 58, smallBody },
        { "button-big-dial.png", 499, 500, bigCap },
        { "resize-hover.png", 56, 55, [] { return resizeGlyph (true); } },
        { "resize.png", 56, 55, [] { return resizeGlyph (false); } },
        { "rotary-dial.png", 55, 55, smallCap },
        { "settings-gear-hover.png", 53, 52, [] { return gearGlyph (true); } },
        { "settings-gear.png", 53, 52, [] { return gearGlyph (false); } },
        { "tuner-hover.png", 49, 42, [] { return tunerGlyph (true); } },
        { "tuner.png", 49, 42, [] { return tunerGlyph (false); } },
    };
}
} // namespace

int main (int argc, char** argv)
{
    // Takes either the folder alone, or the folder followed by "--preview", a file and an optional
    // size. Anything else prints usage and exits with 64.
    if (argc != 2 && ! (argc >= 4 && argc <= 5 && juce::String (argv[2]) == "--preview"))
    {
        std::fprintf (stderr, "usage: %s <resources folder> [--preview <file.png> [size]]\n", argv[0]);
        return 64;
    }

    // A relative folder path is resolved against the current working directory.
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    // createDirectory also succeeds when the folder already exists, so reruns overwrite the images
    // in place.
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    for (const auto& resource : resources())
    {
        const auto image = resource.paint();

        // A painter that returns any other size stops the run with status 1. Files written before
        // it stay on disk.
        if (image.getWidth() != resource.width || image.getHeight() != resource.height)
        {
            std::fprintf (stderr, "%s painted at the wrong size\n", resource.fileName);
            return 1;
        }

        const auto file = folder.getChildFile (resource.fileName);

        if (! Canvas::writePng (image, file))
        {
            std::fprintf (stderr, "could not write %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }

        // The byte count is read back from the file just written.
        std::printf ("%-26s %4d x %-4d %8lld bytes\n", resource.fileName, resource.width, resource.height,
                     static_cast<long long> (file.getSize()));
    }

    // The preview is composed only after every image is on disk, because compose loads them back
    // from the folder.
    if (argc >= 4)
    {
        // The size defaults to 980, the panel's own size. Text that is not a number parses as 0
        // and is rejected below.
        const auto size = argc == 5 ? juce::String (argv[4]).getIntValue() : 980;
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]);

        // A zero or negative size skips composing and reports the same write failure as a failed
        // write.
        if (size <= 0 || ! Canvas::writePng (Preview::compose (folder, size), file))
        {
            std::fprintf (stderr, "could not write the preview %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
    }

    return 0;
}
