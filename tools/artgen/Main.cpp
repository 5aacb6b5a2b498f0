// oxlo_artgen: paints the plug-in's embedded pictures and converts its fonts.
//
//   oxlo_artgen <output folder> <ui font> <label font> <script font> <file name>...
//   oxlo_artgen --typeface <font file> <output file>
//
// Writes each named picture into the output folder; a name that no painter
// knows is an error, so the build's list and the painters cannot drift apart.
// "--all" instead of the names writes every picture. With OXLO_ARTGEN_VERBOSE
// set, the time and size of each picture go to the error stream.
// The second form writes a font as the outline typeface the plug-in loads
// (see Typefaces.h).

#include "Artwork.h"
#include "Typefaces.h"

#include <atomic>
#include <iostream>
#include <map>
#include <thread>

namespace artgen
{
    void parallelFor (int count, const std::function<void (int)>& fn)
    {
        std::atomic<int> next { 0 };
        const int threads = juce::jlimit (1, count, (int) std::thread::hardware_concurrency());
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back ([&] {
                for (int i = next++; i < count; i = next++)
                    fn (i);
            });
        for (auto& t : pool)
            t.join();
    }
}

int main (int argc, char** argv)
{
    using namespace artgen;

    auto cwdFile = [] (const char* path) { return juce::File::getCurrentWorkingDirectory().getChildFile (path); };

    if (argc == 4 && juce::String (argv[1]) == "--typeface")
    {
        juce::String error;
        if (writeOutlineTypeface (cwdFile (argv[2]), cwdFile (argv[3]), error))
            return 0;
        std::cerr << "oxlo_artgen: " << error << "\n";
        return 1;
    }

    if (argc < 6)
    {
        std::cerr << "usage: oxlo_artgen <output folder> <ui font> <label font> <script font> (--all | <file name>...)\n"
                     "       oxlo_artgen --typeface <font file> <output file>\n";
        return 2;
    }

    const auto start = juce::Time::getMillisecondCounterHiRes();
    const juce::File outDir (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    loadFonts (cwdFile (argv[2]), cwdFile (argv[3]), cwdFile (argv[4]));
    if (fonts().ui == nullptr || fonts().label == nullptr || fonts().script == nullptr)
    {
        std::cerr << "oxlo_artgen: cannot read the font files\n";
        return 1;
    }

    Catalogue catalogue;
    addKnobPictures (catalogue);
    addGlassPictures (catalogue);
    addMeterPictures (catalogue);
    addBackgroundPictures (catalogue);

    std::map<juce::String, const Picture*> byName;
    for (const auto& p : catalogue)
        byName[p.name] = &p;

    std::vector<const Picture*> wanted;
    if (juce::String (argv[5]) == "--all")
    {
        for (const auto& p : catalogue)
            wanted.push_back (&p);
    }
    else
    {
        for (int i = 5; i < argc; ++i)
        {
            const auto name = juce::File (juce::String (argv[i])).getFileName();
            const auto found = byName.find (name);
            if (found == byName.end())
            {
                std::cerr << "oxlo_artgen: no painter for " << name << "\n";
                return 1;
            }
            wanted.push_back (found->second);
        }
    }

    if (! outDir.createDirectory())
    {
        std::cerr << "oxlo_artgen: cannot create " << outDir.getFullPathName() << "\n";
        return 1;
    }

    const bool verbose = juce::SystemStats::getEnvironmentVariable ("OXLO_ARTGEN_VERBOSE", {}).isNotEmpty();
    std::atomic<bool> failed { false };
    parallelFor ((int) wanted.size(), [&] (int i) {
        const auto& picture = *wanted[(size_t) i];
        const auto t0 = juce::Time::getMillisecondCounterHiRes();
        const auto image = picture.paint();
        const auto t1 = juce::Time::getMillisecondCounterHiRes();
        if (image.getWidth() != picture.width || image.getHeight() != picture.height)
        {
            std::cerr << "oxlo_artgen: " << picture.name << " came out " << image.getWidth() << " x " << image.getHeight() << "\n";
            failed = true;
            return;
        }
        const auto data = encode (image, picture.kind);
        if (verbose)
            std::cerr << picture.name << ": painted in " << (int) (t1 - t0) << " ms, encoded in "
                      << (int) (juce::Time::getMillisecondCounterHiRes() - t1) << " ms, " << data.getSize() << " bytes\n";
        if (! outDir.getChildFile (picture.name).replaceWithData (data.getData(), data.getSize()))
        {
            std::cerr << "oxlo_artgen: cannot write " << picture.name << "\n";
            failed = true;
        }
    });

    if (failed)
        return 1;

    std::cout << "oxlo_artgen: " << wanted.size() << " pictures in "
              << juce::String ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0, 2) << " s\n";
    return 0;
}
