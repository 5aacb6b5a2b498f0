// VST2 interface for this platform: forwards to Debian's fst-dev headers.
#pragma once
#include <pluginterfaces/fst/aeffectx.h>
