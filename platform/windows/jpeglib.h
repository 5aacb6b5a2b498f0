// JUCE includes <jpeglib.h> inside a namespace of its own. On Windows,
// rpcndr.h has already declared ::boolean as unsigned char by then, so the
// library's boolean is declared here as the static library was built with it
// (int, jmorecfg.h's default); JUCE's reader refers to this one by name.
typedef int boolean;
#define HAVE_BOOLEAN

extern "C"
{
#include_next <jpeglib.h>
}
