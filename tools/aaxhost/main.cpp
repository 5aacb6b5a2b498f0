// oxloaaxhost info <module.so>: loads an AAX module, starts and registers it
// and prints what it described.

#include "AaxTestHost.h"
#include <cstdio>

namespace
{
std::string fourCC (uint32_t v)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = static_cast<char> ((v >> shift) & 0xFF);
        s += (c >= 32 && c < 127) ? c : '?';
    }
    return s;
}
} // namespace

int main (int argc, char** argv)
{
    // Anything other than exactly the verb info plus one module path prints the usage line and
    // exits with status 2.
    if (argc != 3 || std::string (argv[1]) != "info")
    {
        std::fprintf (stderr, "usage: %s info <module.so>\n", argv[0]);
        return 2;
    }

    // The inner block ends before status is returned, so the host, declared after the module, is
    // destroyed first and the module last.
    int status = 0;
    {
        aaxhost::Module module (argv[2]);
        if (! module.loaded())
        {
            std::fprintf (stderr, "cannot load %s: %s\n", argv[2], module.error().c_str());
            return 1;
        }

        aaxhost::Host host;
        // The description is printed whatever the registration result, showing what the plug-in
        // recorded before any failure.
        const auto result = host.startAndRegister (module);
        std::printf ("registration: %d\n", static_cast<int> (result));
        std::printf ("manufacturer: %s\n", host.description.manufacturer.c_str());
        for (const auto& name : host.description.packageNames)
            std::printf ("package: %s\n", name.c_str());
        std::printf ("version: 0x%08x\n", host.description.packageVersion);
        for (const auto& effect : host.description.effects)
        {
            std::printf ("effect: %s (%s)\n", effect->id.c_str(), effect->names.empty() ? "" : effect->names.front().c_str());
            for (const auto& component : effect->components)
                for (const auto& proc : component->processProcs)
                    if (proc.properties != nullptr)
                    {
                        const auto& v = proc.properties->values;
                        const auto at = [&v] (AAX_EProperty id) { const auto i = v.find (id); return i != v.end() ? static_cast<uint32_t> (i->second) : 0u; };
                        std::printf ("  component: native %s audiosuite %s stems 0x%08x/0x%08x\n", fourCC (at (AAX_eProperty_PlugInID_Native)).c_str(),
                                     fourCC (at (AAX_eProperty_PlugInID_AudioSuite)).c_str(), at (AAX_eProperty_InputStemFormat),
                                     at (AAX_eProperty_OutputStemFormat));
                    }
        }
        for (const auto& [priority, text] : host.traces)
            std::printf ("trace 0x%08x: %s\n", static_cast<unsigned> (priority), text.c_str());
        host.shutDown (module);
        // A failed registration still exits with status 1, after everything recorded has been
        // printed.
        status = result == AAX_SUCCESS ? 0 : 1;
    }
    return status;
}
