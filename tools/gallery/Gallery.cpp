/*
 * Turns component snapshots into captioned contact sheets and writes them as PNG files. A page
 * adds cells to a GallerySheet, either ready images or components that are snapshotted at a given
 * scale. add fills rows up to the column count, and newRow breaks a row early. render sizes each
 * column and row from its largest cell, then paints the title, pictures and captions.
 * GalleryContext writes the results under its folder, settle brings a component's timer-driven
 * state up to date before a snapshot, and pages enter a shared list through
 * GalleryPageRegistration.
 */
#include "Gallery.h"

#include "gui/widgets/Resources.h"
#include "gui/widgets/WidgetBinding.h"

namespace
{
    constexpr int margin = 12;
    constexpr int captionHeight = 16;
    constexpr int titleHeight = 26;

    // Calls timerCallback directly on every component in the tree that is also a juce::Timer,
    // parent before children, without starting any timer.
    void runTimersOnce (juce::Component& component)
    {
        if (auto* timer = dynamic_cast<juce::Timer*> (&component))
            timer->timerCallback();
        for (auto* child : component.getChildren())
            runTimersOnce (*child);
    }

    juce::Font captionFont (float height)
    {
        return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, juce::Font::plain);
    }
}

GallerySheet::GallerySheet (juce::String sheetTitle, int numColumns)
    : title (std::move (sheetTitle)), columns (juce::jmax (1, numColumns))
{
}

void GallerySheet::add (juce::Component& component, const juce::String& caption, float scale)
{
    add (GalleryContext::snapshot (component, scale), caption);
}

void GallerySheet::add (const juce::Image& picture, const juce::String& caption)
{
    // A new row starts when there is none yet or the last one is full. With four columns, seven
    // adds give rows of four and three.
    if (rows.isEmpty() || rows.getLast().size() >= columns)
        rows.add ({});
    rows.getReference (rows.size() - 1).add ({ picture, caption });
}

void GallerySheet::newRow()
{
    // Nothing is added when the last row is still empty, so a newRow right after a full row or
    // before any add leaves no blank row.
    if (! rows.isEmpty() && ! rows.getLast().isEmpty())
        rows.add ({});
}

juce::Image GallerySheet::render() const
{
    // Column widths and row heights from the largest cell in each.
    juce::Array<int> columnWidths, rowHeights;
    for (int c = 0; c < columns; ++c)
        columnWidths.add (0);

    for (auto& row : rows)
    {
        int height = 0;
        for (int c = 0; c < row.size(); ++c)
        {
            auto& cell = row.getReference (c);
            // A column is as wide as its widest picture or its widest caption at 12 points.
            columnWidths.set (c, juce::jmax (columnWidths[c], cell.picture.getWidth(),
                                             captionFont (12.0f).getStringWidth (cell.caption)));
            height = juce::jmax (height, cell.picture.getHeight());
        }
        // Every row gets room for one caption line below its tallest picture.
        rowHeights.add (height + captionHeight);
    }

    // With two columns 300 wide, the width is 12 + 312 + 312 = 636. It is raised if the title at
    // 16 points needs more.
    int width = margin, height = titleHeight + margin;
    for (auto w : columnWidths)
        width += w + margin;
    for (auto h : rowHeights)
        height += h + margin;
    width = juce::jmax (width, captionFont (16.0f).getStringWidth (title) + 2 * margin);

    juce::Image sheet (juce::Image::ARGB, width, height, true);
    juce::Graphics g (sheet);
    g.fillAll (background);
    g.setColour (juce::Colours::white);
    g.setFont (captionFont (16.0f));
    g.drawText (title, margin, 4, width - 2 * margin, titleHeight - 6, juce::Justification::centredLeft);

    int y = titleHeight;
    for (int r = 0; r < rows.size(); ++r)
    {
        int x = margin;
        auto& row = rows.getReference (r);
        for (int c = 0; c < row.size(); ++c)
        {
            auto& cell = row.getReference (c);
            g.drawImageAt (cell.picture, x, y);
            g.setColour (juce::Colours::lightgrey);
            g.setFont (captionFont (12.0f));
            g.drawText (cell.caption, x, y + cell.picture.getHeight() + 1, columnWidths[c], captionHeight - 2,
                        juce::Justification::centredLeft);
            x += columnWidths[c] + margin;
        }
        y += rowHeights[r] + margin;
    }
    return sheet;
}

GalleryContext::GalleryContext (juce::File outputFolder) : folder (std::move (outputFolder)) {}

void GalleryContext::write (const juce::String& relativePath, const GallerySheet& sheet) const
{
    write (relativePath, sheet.render());
}

void GalleryContext::write (const juce::String& relativePath, const juce::Image& picture) const
{
    auto file = folder.getChildFile (relativePath + ".png");
    file.getParentDirectory().createDirectory();
    // The old file is deleted first because juce::FileOutputStream writes at the end of an
    // existing file.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    // A failure only prints to stderr, and the page carries on.
    if (! out.openedOk() || ! png.writeImageToStream (picture, out))
        std::fprintf (stderr, "could not write %s\n", file.getFullPathName().toRawUTF8());
}

void GalleryContext::settle (juce::Component& component)
{
    runTimersOnce (component);
    PolledBinding::pollAll();
    // The second pass lets timer callbacks pick up values that the poll has just set.
    runTimersOnce (component);
}

juce::Image GalleryContext::snapshot (juce::Component& component, float scale)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

std::vector<GalleryPage>& galleryPages()
{
    // A function-local static is built on first use, so registrations made during static
    // initialisation in other files find the list ready.
    static std::vector<GalleryPage> pages;
    return pages;
}

GalleryPageRegistration::GalleryPageRegistration (const char* name, GalleryPageFunction render)
{
    // Pages are kept in the order in which their registrations are constructed.
    galleryPages().push_back ({ name, std::move (render) });
}
