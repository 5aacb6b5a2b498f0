// The embedded typefaces, so that a glance shows they load and read.

#include "Gallery.h"

#include "gui/widgets/Resources.h"

OXLO_GALLERY_PAGE ("resources/typefaces")
{
    GallerySheet sheet ("Embedded typefaces", 1);
    // Each entry holds the address of a typeface handle and a caption; the loop dereferences the
    // handle to build its Font.
    const std::pair<const juce::Typeface::Ptr*, const char*> faces[] = {
        { &uiTypeface(), "ui" }, { &labelTypeface(), "label" }, { &scriptTypeface(), "script" }
    };

    for (auto& [face, name] : faces)
    {
        // A transparent 660 by 40 picture, filled white, with the sample text 6 px in from the
        // sides and centred vertically.
        juce::Image picture (juce::Image::ARGB, 660, 40, true);
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.setFont (juce::Font (*face).withHeight (26.0f));
        g.drawText ("Oxlomaster -20 -10 0 +3 VU PPM 0123456789", picture.getBounds().reduced (6, 0),
                    juce::Justification::centredLeft);
        sheet.add (picture, name);
    }
    context.write ("resources/typefaces", sheet);
}
