/*
 * Finds the plug-in's Processor object in the process's memory so the host can read its meters
 * directly. find locates the module's shared library and reads the class's vtable offset from the
 * file's symbol table (ELF, or COFF on Windows). It adds the module's load address to that offset
 * to get the value an object's first word holds. It then walks pointers reachable from the
 * instance's platform data, checked against the process's readable ranges, until one points at an
 * object starting with that value. read and callbackLock go through the pointer found, which is
 * valid only while the instance lives.
 */
#include "MeterProbe.h"

#include "processor/Processor.h"

#include <pluginterfaces/vst2.x/aeffect.h>

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #define WIN32_LEAN_AND_MEAN
 #include <windows.h>
#else
 #include <elf.h>
 #include <link.h>
#endif

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;

    /** The shared library of a deliverable: inside a ".vst3" bundle, or the file itself. */
    juce::File moduleFileOf (const HostedPlugin& hosted)
    {
        const juce::File file (hosted.description().fileOrIdentifier);

        if (! hosted.isVST3())
            return file;

       #if JUCE_WINDOWS
        // The host may have been given the module inside the bundle already.
        if (! file.isDirectory())
            return file;

        // Inside a bundle the Windows module sits under Contents/x86_64-win and has the bundle's
        // full file name.
        return file.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (file.getFileName());
       #else
        // Inside a bundle the Linux module sits under Contents/x86_64-linux, named after the
        // bundle with ".so".
        return file.getChildFile ("Contents").getChildFile ("x86_64-linux").getChildFile (file.getFileNameWithoutExtension() + ".so");
       #endif
    }

   #if JUCE_WINDOWS
    template <typename Int>
    Int readAt (const juce::MemoryBlock& data, std::uint64_t offset)
    {
        Int value {};

        // Checking the offset against the size first keeps the subtraction from wrapping.
        // Out-of-range reads give a zeroed value.
        if (offset <= data.getSize() && sizeof (Int) <= data.getSize() - offset)
            std::memcpy (&value, static_cast<const char*> (data.getData()) + offset, sizeof value);

        return value;
    }

    /** The address of a symbol relative to the module's base, from the COFF symbol table
        that MinGW's linker keeps in the module; 0 when the file has no such symbol. */
    std::uint64_t symbolValue (const juce::File& peFile, const char* name)
    {
        juce::MemoryBlock data;

        // The file must begin with the expected two-byte signature, and the 4-byte value at 0x3c
        // gives the offset of the next header.
        if (! peFile.loadFileAsData (data) || readAt<std::uint16_t> (data, 0) != 0x5a4d)
            return 0;

        const std::uint64_t pe = readAt<std::uint32_t> (data, 0x3c);

        if (readAt<std::uint32_t> (data, pe) != 0x00004550)
            return 0;

        const auto fileHeader = pe + 4;
        const auto sectionCount = readAt<std::uint16_t> (data, fileHeader + 2);
        const std::uint64_t symbolTable = readAt<std::uint32_t> (data, fileHeader + 8);
        const std::uint64_t symbolCount = readAt<std::uint32_t> (data, fileHeader + 12);
        // Section headers follow the 20-byte file header and the optional header, whose size is
        // the 16-bit field at offset 16.
        const auto sections = fileHeader + 20 + readAt<std::uint16_t> (data, fileHeader + 16);
        constexpr std::uint64_t symbolSize = 18, sectionSize = 40;
        // The string table starts right after the symbol records, which are 18 bytes each. For
        // 1000 symbols it begins 18000 bytes past the table.
        const auto stringTable = symbolTable + symbolCount * symbolSize;
        const auto nameLength = std::strlen (name);

        if (symbolTable == 0 || stringTable > data.getSize())
            return 0;

        for (std::uint64_t i = 0; i < symbolCount; ++i)
        {
            const auto symbol = symbolTable + i * symbolSize;
            std::uint64_t nameAt = symbol, room = 8;

            // A name whose first four bytes are zero is held in the string table, at the offset in
            // the next four bytes. Otherwise it sits inline in 8 bytes, padded with zeros.
            if (readAt<std::uint32_t> (data, symbol) == 0)
            {
                nameAt = stringTable + readAt<std::uint32_t> (data, symbol + 4);
                room = nameAt < data.getSize() ? data.getSize() - nameAt : 0;
            }

            const auto* text = static_cast<const char*> (data.getData()) + nameAt;
            // A match needs the whole name followed by a terminator, or an inline name filling all
            // 8 bytes.
            const auto matches = nameLength <= room && std::memcmp (text, name, nameLength) == 0
                                 && (nameLength == room || text[nameLength] == 0);
            // Section numbers start at 1. Zero and negative values mark symbols with no section,
            // which are skipped.
            const auto section = readAt<std::int16_t> (data, symbol + 12);

            // The result is the section's relative address, taken from byte 12 of its 40-byte
            // header, plus the symbol's offset within the section.
            if (matches && section > 0 && section <= sectionCount)
                return readAt<std::uint32_t> (data, sections + (std::uint64_t) (section - 1) * sectionSize + 12)
                       + readAt<std::uint32_t> (data, symbol + 8);

            // Byte 17 counts the auxiliary records that follow. Skipping them keeps i on real
            // symbols.
            i += readAt<std::uint8_t> (data, symbol + 17);   // auxiliary records
        }

        return 0;
    }

    /** Where the loader has placed the module. */
    std::uintptr_t loadAddressOf (const juce::File& module)
    {
        // Yields 0 when the module is not loaded in this process.
        return reinterpret_cast<std::uintptr_t> (GetModuleHandleW (module.getFullPathName().toWideCharPointer()));
    }

    /** The readable address ranges of this process. */
    class ReadableMemory
    {
    public:
        bool contains (std::uintptr_t address, std::size_t bytes) const
        {
            const auto end = address + bytes;

            // A range that wraps around the address space is refused.
            if (end < address)
                return false;

            auto a = address;

            do
            {
                MEMORY_BASIC_INFORMATION info {};

                // Each region touched must be committed and neither guarded nor inaccessible. A
                // range spanning several regions is walked one region at a time until its end.
                if (VirtualQuery (reinterpret_cast<const void*> (a), &info, sizeof info) == 0 || info.State != MEM_COMMIT
                    || (info.Protect & (PAGE_NOACCESS | PAGE_GUARD)) != 0 || info.Protect == 0)
                    return false;

                a = reinterpret_cast<std::uintptr_t> (info.BaseAddress) + info.RegionSize;
            } while (a < end);

            return true;
        }
    };
   #else

    /** The value of a symbol in the file's symbol table (not the dynamic one: the class is
        not exported); 0 when the file has no such symbol or no symbol table. */
    std::uint64_t symbolValue (const juce::File& elfFile, const char* name)
    {
        juce::MemoryBlock data;

        if (! elfFile.loadFileAsData (data) || data.getSize() < sizeof (Elf64_Ehdr))
            return 0;

        const auto* bytes = static_cast<const char*> (data.getData());
        const auto size = data.getSize();
        Elf64_Ehdr header;
        std::memcpy (&header, bytes, sizeof header);

        if (std::memcmp (header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64
            || header.e_shentsize != sizeof (Elf64_Shdr) || header.e_shoff > size
            || (size - header.e_shoff) / sizeof (Elf64_Shdr) < header.e_shnum)
            return 0;

        std::vector<Elf64_Shdr> sections (header.e_shnum);
        std::memcpy (sections.data(), bytes + header.e_shoff, header.e_shnum * sizeof (Elf64_Shdr));
        // A section counts only when its whole extent lies inside the file.
        const auto inFile = [size] (const Elf64_Shdr& s) { return s.sh_offset <= size && s.sh_size <= size - s.sh_offset; };

        for (const auto& symbols : sections)
        {
            if (symbols.sh_type != SHT_SYMTAB || symbols.sh_link >= sections.size() || ! inFile (symbols))
                continue;

            const auto& strings = sections[symbols.sh_link];

            if (! inFile (strings))
                continue;

            for (std::uint64_t offset = 0; offset + sizeof (Elf64_Sym) <= symbols.sh_size; offset += sizeof (Elf64_Sym))
            {
                Elf64_Sym symbol;
                std::memcpy (&symbol, bytes + symbols.sh_offset + offset, sizeof symbol);

                // strncmp is limited to the bytes left in the string table. Because name ends in a
                // terminator, a zero result means an exact match, not a prefix.
                if (symbol.st_name < strings.sh_size
                    && std::strncmp (bytes + strings.sh_offset + symbol.st_name, name, strings.sh_size - symbol.st_name) == 0)
                    return symbol.st_value;
            }
        }

        return 0;
    }

    /** Where the dynamic linker has placed the module. */
    std::uintptr_t loadAddressOf (const juce::File& module)
    {
        struct Search
        {
            juce::String path;
            std::uintptr_t address = 0;
            bool found = false;
        } search { module.getLinkedTarget().getFullPathName() };

        // Paths are compared after following links, so a module reached through a symlink still
        // matches. Entries with relative or no names are skipped, and returning 1 stops the walk
        // at the first match.
        dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* context)
                         {
                             auto& s = *static_cast<Search*> (context);

                             if (info->dlpi_name != nullptr && juce::File::isAbsolutePath (info->dlpi_name)
                                 && juce::File (info->dlpi_name).getLinkedTarget().getFullPathName() == s.path)
                             {
                                 // dlpi_addr is the offset added to the file's addresses, which is
                                 // what symbol values need.
                                 s.address = info->dlpi_addr;
                                 s.found = true;
                                 return 1;
                             }

                             return 0;
                         },
                         &search);

        return search.found ? search.address : 0;
    }

    /** The readable address ranges of this process. */
    class ReadableMemory
    {
    public:
        ReadableMemory()
        {
            // The mappings are read once, so memory mapped after construction is not counted as
            // readable.
            std::ifstream maps ("/proc/self/maps");
            std::string line;

            while (std::getline (maps, line))
            {
                unsigned long long start = 0, end = 0;
                char perms[5] {};

                if (std::sscanf (line.c_str(), "%llx-%llx %4s", &start, &end, perms) == 3 && perms[0] == 'r')
                    ranges.push_back ({ (std::uintptr_t) start, (std::uintptr_t) end });
            }
        }

        bool contains (std::uintptr_t address, std::size_t bytes) const
        {
            for (const auto& r : ranges)
                if (address >= r.first && address < r.second && bytes <= r.second - address)
                    return true;

            return false;
        }

    private:
        std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges;
    };

   #endif

    std::uintptr_t wordAt (std::uintptr_t address)
    {
        std::uintptr_t word;
        // memcpy avoids an aliasing-based read. Callers check readability before calling.
        std::memcpy (&word, reinterpret_cast<const void*> (address), sizeof word);
        return word;
    }

    /** Searches the pointers held in [start, start + span), and those held by the objects
        they point to, for an object whose first word is vptr. */
    std::uintptr_t findObject (const ReadableMemory& memory, std::uintptr_t start, std::uintptr_t vptr, int depth)
    {
        // On 64-bit, the 16384-byte span is 2048 words per object scanned, stopping earlier at the
        // first unreadable word.
        constexpr std::size_t span = 16384;
        constexpr auto word = sizeof (std::uintptr_t);
        std::vector<std::uintptr_t> children;

        for (std::size_t offset = 0; offset + word <= span && memory.contains (start + offset, word); offset += word)
        {
            const auto candidate = wordAt (start + offset);

            // Only aligned values that point at readable memory are followed.
            if (candidate % word != 0 || ! memory.contains (candidate, word))
                continue;

            if (wordAt (candidate) == vptr)
                return candidate;

            // Other pointers found are searched only after this whole level, so the nearest match
            // is found first.
            children.push_back (candidate);
        }

        // Each level multiplies the work by the pointers found. A depth of 2 searches the start,
        // its children and their children.
        if (depth > 0)
            for (auto child : children)
                if (const auto found = findObject (memory, child, vptr, depth - 1))
                    return found;

        return 0;
    }
}

std::unique_ptr<MeterProbe> MeterProbe::find (HostedPlugin& hosted, juce::String& error)
{
    const auto module = moduleFileOf (hosted);
    // The lookup uses the class's mangled vtable name in the file's full symbol table, which
    // exists only when the library was not stripped.
    const auto vtable = symbolValue (module, "_ZTV9Processor");
    const auto base = loadAddressOf (module);

    if (vtable == 0 || base == 0)
    {
        error = "no meter read-outs: " + module.getFullPathName() + " is not loaded or has no symbol table";
        return nullptr;
    }

    // An object's first word points past the table's offset-to-top and type entries.
    const auto vptr = base + (std::uintptr_t) vtable + 2 * sizeof (void*);
    // For VST2 the platform data is the AEffect, whose object field leads into the plug-in.
    auto start = reinterpret_cast<std::uintptr_t> (hosted.instance().getPlatformSpecificData());

    if (! hosted.isVST3() && start != 0)
        start = reinterpret_cast<std::uintptr_t> (reinterpret_cast<const AEffect*> (start)->object);

    const ReadableMemory memory;
    const auto found = start != 0 ? findObject (memory, start, vptr, 2) : 0;

    // The whole object must be readable, not just its first word, before readMeters may touch it.
    if (found == 0 || ! memory.contains (found, sizeof (Processor)))
    {
        error = "no meter read-outs: the processor object was not found in the plug-in";
        return nullptr;
    }

    return std::unique_ptr<MeterProbe> (new MeterProbe (reinterpret_cast<const Processor*> (found)));
}

MeterProbe::Reading MeterProbe::read() const
{
    // The meter type is read with relaxed ordering, so it is not ordered with the meter values
    // read just before it.
    return { processor->readMeters(), processor->meterType.load (relaxed) };
}

const juce::CriticalSection& MeterProbe::callbackLock() const
{
    return processor->getCallbackLock();
}
