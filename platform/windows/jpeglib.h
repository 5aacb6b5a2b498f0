// JUCE includes <jpeglib.h> inside a namespace of its own, where the
// library's boolean must exist (JUCE's reader names it). rpcndr.h has declared
// ::boolean already, so the library's jconfig.h skips its own typedef; it is
// declared here as that jconfig.h and the static library have it: unsigned
// char (not jmorecfg.h's int, which would change the library's structures).
typedef unsigned char boolean;
#define HAVE_BOOLEAN

extern "C"
{
#include_next <jpeglib.h>
}
