#include "gui/widgets/Resources.h"

#include <gtest/gtest.h>

// These tests are built for Windows too (tests/CMakeLists.txt): the faces
// must draw there exactly as on Linux.

TEST (Typefaces, AreTheEmbeddedFacesAndMadeOnce)
{
    EXPECT_EQ (uiTypeface()->getName(), "OSP-DIN");
    EXPECT_EQ (labelTypeface()->getName(), "Comfortaa");
    EXPECT_EQ (scriptTypeface()->getName(), "Dancing Script");
    EXPECT_EQ (uiTypeface().get(), uiTypeface().get());

    // A font made from them renders real outlines.
    for (const auto* typeface : { &uiTypeface(), &labelTypeface(), &scriptTypeface() })
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (*typeface).withHeight (20.0f), "Oxlo", 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        EXPECT_GT (outline.getBounds().getWidth(), 20.0f);
    }
}

TEST (Typefaces, TheUiFaceDrawsTheSlashedOOfThePolarityButtons)
{
    for (auto [slashed, plain] : { std::pair { 0xd8, 'O' }, { 0xf8, 'o' } })
    {
        juce::Path withSlash, without;
        uiTypeface()->getOutlineForGlyph (slashed, withSlash);
        uiTypeface()->getOutlineForGlyph (plain, without);
        ASSERT_FALSE (without.isEmpty());
        EXPECT_FALSE (withSlash.isEmpty()) << slashed;
        EXPECT_TRUE (withSlash.getBounds().contains (without.getBounds())) << slashed;

        const juce::Font font (uiTypeface());
        EXPECT_FLOAT_EQ (font.getStringWidthFloat (juce::String::charToString ((juce::juce_wchar) slashed)),
                         font.getStringWidthFloat (juce::String::charToString ((juce::juce_wchar) plain)));
    }
}

TEST (Typefaces, MeasureTheSameOnEverySystem)
{
    // Figures at a height of 100 of the fonts as FreeType reads them on Linux.
    // Another system's font engine takes the height from other tables of the
    // font (the label face then draws smaller) and lacks the built slashed O.
    struct Case
    {
        const juce::Typeface::Ptr& typeface;
        const char* text; // UTF-8
        float ascent, width, inkTop, inkHeight;
    };
    const Case cases[] = {
        { uiTypeface(), "\xc3\x98 L", 79.9805f, 93.5059f, -74.3194f, 78.6192f },
        { uiTypeface(), "TRIM LEFT -18.0", 79.9805f, 480.2734f, -70.0195f, 70.0195f },
        { labelTypeface(), "Lead vocal", 79.0135f, 512.0179f, -70.0448f, 70.4933f },
        { scriptTypeface(), "Brimvolde", 76.6667f, 305.5f, -60.0f, 67.25f },
    };
    for (const auto& c : cases)
    {
        const auto font = juce::Font (c.typeface).withHeight (100.0f);
        const auto text = juce::String::fromUTF8 (c.text);
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        const auto ink = outline.getBounds();

        SCOPED_TRACE (text);
        EXPECT_NEAR (font.getAscent(), c.ascent, 0.01f);
        EXPECT_NEAR (font.getStringWidthFloat (text), c.width, 0.01f);
        EXPECT_NEAR (ink.getY(), c.inkTop, 0.01f);
        EXPECT_NEAR (ink.getHeight(), c.inkHeight, 0.01f);
    }
}
