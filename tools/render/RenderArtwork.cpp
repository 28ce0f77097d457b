// Paints the plug-in's artwork layers alone, as the editor does, into a PNG for review.
//
//   KelmorArtworkRender <output.png> [width [height]]

#include "PedalLayout.h"

#include <cstdio>

// Parses an output path and an optional size, paints the artwork into an offscreen transparent
// ARGB image through PedalLayout::paintArtwork, and saves it as a PNG relative to the working
// directory. Bad arguments exit with 64 and a failed write with 1.
int main (int argc, char** argv)
{
    if (argc < 2 || argc > 4)
    {
        std::fprintf (stderr, "usage: %s <output.png> [width [height]]\n", argv[0]);
        return 64;
    }

    const auto width = argc > 2 ? juce::String (argv[2]).getIntValue() : 980;
    // One size argument gives a square, e.g. "500" makes 500x500; non-numeric text parses as 0 and
    // is rejected below.
    const auto height = argc > 3 ? juce::String (argv[3]).getIntValue() : width;

    if (width <= 0 || height <= 0)
    {
        std::fprintf (stderr, "width and height must be positive\n");
        return 64;
    }

    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        // The graphics context is scoped so it is gone before the image is encoded.
        juce::Graphics g (image);
        PedalLayout::paintArtwork (g, width, height);
    }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    file.getParentDirectory().createDirectory();
    // JUCE's FileOutputStream appends to an existing file, so the old one is removed first.
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
    {
        std::fprintf (stderr, "could not write %s\n", file.getFullPathName().toRawUTF8());
        return 1;
    }

    return 0;
}
