#include "Typefaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

namespace artgen
{
    namespace
    {
        /** The characters the font maps to a glyph. JUCE's own face would
            give a character outside the map the font's empty "missing"
            glyph; leaving those out lets the fallback face draw them. */
        std::vector<juce::juce_wchar> mappedCharacters (const juce::MemoryBlock& data)
        {
            std::vector<juce::juce_wchar> characters;
            FT_Library library = nullptr;
            if (FT_Init_FreeType (&library) != 0)
                return characters;

            FT_Face face = nullptr;
            if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data.getData()), (FT_Long) data.getSize(), 0, &face) == 0)
            {
                FT_UInt glyphIndex = 0;
                for (auto c = FT_Get_First_Char (face, &glyphIndex); glyphIndex != 0; c = FT_Get_Next_Char (face, c, &glyphIndex))
                    characters.push_back ((juce::juce_wchar) c);
                FT_Done_Face (face);
            }
            FT_Done_FreeType (library);
            return characters;
        }

        /** Twice the signed area of a path's first contour; its sign tells the
            contour's direction. */
        float firstContourArea (const juce::Path& path)
        {
            float area = 0.0f;
            for (juce::PathFlatteningIterator i (path); i.next();)
            {
                if (i.subPathIndex != 0)
                    break;
                area += i.x1 * i.y2 - i.x2 * i.y1;
            }
            return area;
        }

        /** The letter with a stroke from its lower left to its upper right.
            The stroke turns the same way as the letter's outer contour, so
            with non-zero filling it covers both the ring and the counter. */
        juce::Path slashed (const juce::Path& letter, float strokeWidth)
        {
            const auto b = letter.getBounds();
            const juce::Line<float> stroke (b.getX() - 0.05f * b.getWidth(), b.getBottom() + 0.04f * b.getHeight(),
                                            b.getRight() + 0.05f * b.getWidth(), b.getY() - 0.04f * b.getHeight());
            const auto across = juce::Point<float> (-(stroke.getEndY() - stroke.getStartY()), stroke.getEndX() - stroke.getStartX())
                                * (0.5f * strokeWidth / stroke.getLength());

            juce::Path bar;
            bar.addQuadrilateral (stroke.getStartX() + across.x, stroke.getStartY() + across.y,
                                  stroke.getEndX() + across.x, stroke.getEndY() + across.y,
                                  stroke.getEndX() - across.x, stroke.getEndY() - across.y,
                                  stroke.getStartX() - across.x, stroke.getStartY() - across.y);
            if ((firstContourArea (bar) > 0.0f) != (firstContourArea (letter) > 0.0f))
            {
                bar.clear();
                bar.addQuadrilateral (stroke.getStartX() - across.x, stroke.getStartY() - across.y,
                                      stroke.getEndX() - across.x, stroke.getEndY() - across.y,
                                      stroke.getEndX() + across.x, stroke.getEndY() + across.y,
                                      stroke.getStartX() + across.x, stroke.getStartY() + across.y);
            }

            auto result = letter;
            result.addPath (bar);
            return result;
        }
    }

    bool writeOutlineTypeface (const juce::File& font, const juce::File& output, juce::String& error)
    {
        juce::MemoryBlock data;
        if (! font.loadFileAsData (data))
        {
            error = "cannot read " + font.getFullPathName();
            return false;
        }

        // On Linux JUCE reads a font file into an outline face that loads each
        // glyph, with its kerning, on first use: load them all and write the
        // face out, so every system draws exactly what Linux draws.
        const auto characters = mappedCharacters (data);
        const auto source = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        auto* face = dynamic_cast<juce::CustomTypeface*> (source.get());
        if (characters.empty() || face == nullptr)
        {
            error = "cannot read the glyphs of " + font.getFullPathName();
            return false;
        }

        auto mapped = [&] (juce::juce_wchar c) { return std::find (characters.begin(), characters.end(), c) != characters.end(); };
        for (auto c : characters)
        {
            juce::Path ignored;
            face->getOutlineForGlyph ((int) c, ignored);
        }

        // The polarity buttons show a slashed O, which not every face has.
        for (auto [withSlash, letter] : { std::pair { (juce::juce_wchar) 0xd8, (juce::juce_wchar) 'O' }, { (juce::juce_wchar) 0xf8, (juce::juce_wchar) 'o' } })
        {
            if (mapped (withSlash) || ! mapped (letter))
                continue;
            juce::Path plain;
            face->getOutlineForGlyph ((int) letter, plain);
            face->addGlyph (withSlash, slashed (plain, 0.075f), face->getStringWidth (juce::String::charToString (letter)));
        }

        output.getParentDirectory().createDirectory();
        juce::TemporaryFile temporary (output);
        {
            juce::FileOutputStream out (temporary.getFile());
            if (! out.openedOk() || ! face->writeToStream (out))
            {
                error = "cannot write " + output.getFullPathName();
                return false;
            }
        }
        if (! temporary.overwriteTargetFileWithTemporary())
        {
            error = "cannot write " + output.getFullPathName();
            return false;
        }
        return true;
    }
}
