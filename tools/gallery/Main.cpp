// oxlo_gallery <output folder> [page name prefix...]
//
// Renders every registered page (or those whose names start with one of the
// prefixes) into PNG sheets below the output folder, in-process: no display
// is needed.

#include "Gallery.h"

#include <algorithm>
#include <iostream>

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: oxlo_gallery <output folder> [page name prefix...]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    GalleryContext context (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    context.outputFolder().createDirectory();

    auto& pages = galleryPages();
    std::sort (pages.begin(), pages.end(), [] (auto& a, auto& b) { return a.name < b.name; });

    int rendered = 0;
    for (auto& page : pages)
    {
        bool wanted = argc == 2;
        for (int i = 2; i < argc; ++i)
            wanted = wanted || page.name.startsWith (argv[i]);
        if (! wanted)
            continue;

        std::cout << page.name << std::endl;
        page.render (context);
        ++rendered;
    }

    std::cout << rendered << " pages written to " << context.outputFolder().getFullPathName() << "\n";
    return rendered > 0 || pages.empty() ? 0 : 1;
}
