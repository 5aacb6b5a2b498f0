#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/*  The gallery renders components in-process with createComponentSnapshot and
    writes them as PNG sheets: a grid of labelled cells per sheet, so that a
    whole family of states can be looked at in one picture.

    A page is a function registered with OXLO_GALLERY_PAGE (name) in its own
    source file; it makes its components, fills one or more sheets and writes
    them below the output folder.
*/

/** A grid of labelled pictures written as one PNG. */
class GallerySheet
{
public:
    /** @param title     printed at the top of the sheet
        @param columns   cells per row before the next row starts */
    GallerySheet (juce::String title, int columns);

    /** Adds a snapshot of the component at its current size, scaled by
        `scale`, with a caption under it. The component is laid out and
        painted as it stands; it need not be on screen. */
    void add (juce::Component& component, const juce::String& caption, float scale = 1.0f);

    /** Adds a ready picture with a caption. */
    void add (const juce::Image& picture, const juce::String& caption);

    /** Starts a new row even if the current one is not full. */
    void newRow();

    /** Composes the sheet. */
    juce::Image render() const;

    /** The background the cells are laid on, for pictures that need contrast. */
    juce::Colour background = juce::Colour (0xff3a3a3a);

private:
    struct Cell
    {
        juce::Image picture;
        juce::String caption;
    };

    juce::String title;
    int columns;
    juce::Array<juce::Array<Cell>> rows;
};

/** What a page gets: where to write, and helpers to do it. */
class GalleryContext
{
public:
    explicit GalleryContext (juce::File outputFolder);

    /** Writes a sheet as <output>/<relativePath>.png, creating folders. */
    void write (const juce::String& relativePath, const GallerySheet& sheet) const;

    /** Writes one picture as <output>/<relativePath>.png. */
    void write (const juce::String& relativePath, const juce::Image& picture) const;

    /** Brings a component tree to what a user sees once the window has been
        open for a moment: every timer in the tree runs, the shared widget poll
        runs, and the timers run again for what the poll changed. Pictures
        taken straight after construction miss every polled value. */
    static void settle (juce::Component& component);

    /** A snapshot of a component at its size times `scale`. */
    static juce::Image snapshot (juce::Component& component, float scale = 1.0f);

    const juce::File& outputFolder() const noexcept { return folder; }

private:
    juce::File folder;
};

using GalleryPageFunction = std::function<void (GalleryContext&)>;

/** Registers a page; used by OXLO_GALLERY_PAGE. */
struct GalleryPageRegistration
{
    GalleryPageRegistration (const char* name, GalleryPageFunction render);
};

struct GalleryPage
{
    juce::String name;
    GalleryPageFunction render;
};

/** All registered pages, in name order. */
std::vector<GalleryPage>& galleryPages();

#define OXLO_GALLERY_CONCAT2(a, b) a##b
#define OXLO_GALLERY_CONCAT(a, b) OXLO_GALLERY_CONCAT2 (a, b)

/** Defines and registers a page: OXLO_GALLERY_PAGE ("widgets/labels") { ... use context ... } */
#define OXLO_GALLERY_PAGE(pageName)                                                                  \
    static void OXLO_GALLERY_CONCAT (galleryPage_, __LINE__) (GalleryContext& context);              \
    static const GalleryPageRegistration OXLO_GALLERY_CONCAT (galleryRegistration_, __LINE__) {      \
        pageName, OXLO_GALLERY_CONCAT (galleryPage_, __LINE__)                                       \
    };                                                                                               \
    static void OXLO_GALLERY_CONCAT (galleryPage_, __LINE__) ([[maybe_unused]] GalleryContext& context)
