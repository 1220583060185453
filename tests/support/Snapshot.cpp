/*
 * Compares a drawing with a stored PNG and reports the result as text, empty for success. In
 * update mode the drawing replaces the snapshot and nothing is compared. Otherwise a missing
 * snapshot, a different size and too many different pixels are looked for in that order, and
 * whichever is found first saves the drawing under the same name in the directory for actual
 * results before the message is returned.
 */
#include "Snapshot.h"

#include <cstdlib>

namespace
{
juce::File snapshotFile (const std::string& name)
{
    return juce::File (VELN_SNAPSHOT_DIR).getChildFile (juce::String (name) + ".png");
}

juce::File actualFile (const std::string& name)
{
    return juce::File (VELN_SNAPSHOT_ACTUAL_DIR).getChildFile (juce::String (name) + ".png");
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // JUCE's FileOutputStream opens an existing file at its end, so without this the new PNG would
    // follow the old bytes.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

bool updating()
{
    const char* flag = std::getenv ("VELN_UPDATE_SNAPSHOTS");
    // Only exactly "1" switches updating on; unset, empty or "true" still compares.
    return flag != nullptr && std::string (flag) == "1";
}
}  // namespace

std::string compareWithSnapshot (const juce::Image& drawing, const std::string& name, int tolerance,
                                 double maxDifferentFraction)
{
    const auto expectedFile = snapshotFile (name);
    if (updating())
        return writePng (drawing, expectedFile) ? std::string()
                                                : "could not write " + expectedFile.getFullPathName().toStdString();

    const auto expected = juce::ImageFileFormat::loadFrom (expectedFile);
    if (expected.isNull())
    {
        writePng (drawing, actualFile (name));
        return "no snapshot " + expectedFile.getFullPathName().toStdString() +
               " (run the test with VELN_UPDATE_SNAPSHOTS=1 to write it)";
    }
    // Checked before the pixels, because the loop below uses the drawing's size to read both
    // images.
    if (expected.getWidth() != drawing.getWidth() || expected.getHeight() != drawing.getHeight())
    {
        writePng (drawing, actualFile (name));
        return "size " + std::to_string (drawing.getWidth()) + " x " + std::to_string (drawing.getHeight()) +
               ", snapshot " + std::to_string (expected.getWidth()) + " x " + std::to_string (expected.getHeight());
    }

    const juce::Image::BitmapData a (drawing, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (expected, juce::Image::BitmapData::readOnly);
    long different = 0;
    int worst = 0;
    for (int y = 0; y < drawing.getHeight(); ++y)
        for (int x = 0; x < drawing.getWidth(); ++x)
        {
            const auto p = a.getPixelColour (x, y);
            const auto q = b.getPixelColour (x, y);
            // The largest of the four channel differences, so a pixel counts once however many of
            // its channels are off. The 8-bit values are subtracted as int and cannot wrap.
            const int d = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });
            worst = std::max (worst, d);
            if (d > tolerance)
                ++different;
        }
    // A 200 x 100 drawing has 20000 pixels, so a fraction of 0.002 lets 40 of them differ.
    const double pixels = static_cast<double> (drawing.getWidth()) * drawing.getHeight();
    if (static_cast<double> (different) <= maxDifferentFraction * pixels)
        return {};
    writePng (drawing, actualFile (name));
    return std::to_string (different) + " of " + std::to_string (static_cast<long> (pixels)) +
           " pixels differ by more than " + std::to_string (tolerance) + " (worst " + std::to_string (worst) +
           "); the drawing is in " + actualFile (name).getFullPathName().toStdString();
}
