// Program and bank chunk records of the VST2 preset-file format (".fxp"/".fxb").
//
// JUCE's VST3 wrapper writes these records in front of the plug-in state so
// that a state saved by the VST2 build loads in the VST3 build. The records
// are stored big-endian; the wrapper swaps every field itself.
//
// No package on this platform ships this header; it is written from the file
// format the wrapper reads and writes: a 56-byte program header or a 156-byte
// bank header, followed by either parameter values or an opaque chunk whose
// size precedes it, so the chunk data of a bank starts at byte 160.
//
// The including wrapper opens a namespace around this header, so it declares
// only plain records and must not include anything itself.

#pragma once

typedef int VstFxInt32;
typedef float VstFxFloat;

struct fxProgram
{
    VstFxInt32 chunkMagic;   // 'CcnK'
    VstFxInt32 byteSize;     // size of this record after byteSize
    VstFxInt32 fxMagic;      // 'FxCk' (values) or 'FPCh' (opaque chunk)
    VstFxInt32 version;      // format version (1)
    VstFxInt32 fxID;         // the plug-in's unique id
    VstFxInt32 fxVersion;    // the plug-in's version code
    VstFxInt32 numParams;    // number of parameters
    char prgName[28];        // program name, null-terminated

    union
    {
        VstFxFloat params[1];    // numParams values (fxMagic 'FxCk')

        struct
        {
            VstFxInt32 size;     // size of the chunk in bytes
            char chunk[1];       // the chunk (fxMagic 'FPCh')
        } data;
    } content;
};

struct fxBank
{
    VstFxInt32 chunkMagic;   // 'CcnK'
    VstFxInt32 byteSize;     // size of this record after byteSize
    VstFxInt32 fxMagic;      // 'FxBk' (programs) or 'FBCh' (opaque chunk)
    VstFxInt32 version;      // format version (1 or 2)
    VstFxInt32 fxID;         // the plug-in's unique id
    VstFxInt32 fxVersion;    // the plug-in's version code
    VstFxInt32 numPrograms;  // number of programs
    VstFxInt32 currentProgram; // current program (format version 2)
    char future[124];        // reserved, zero

    union
    {
        fxProgram programs[1];   // numPrograms programs (fxMagic 'FxBk')

        struct
        {
            VstFxInt32 size;     // size of the chunk in bytes
            char chunk[1];       // the chunk (fxMagic 'FBCh')
        } data;
    } content;
};

static_assert (sizeof (VstFxInt32) == 4, "the chunk records hold 32-bit fields");
