// Compiled by the layering checks with the one header the build names: whether this file builds
// says whether a layer's include root lets that header in.
#include LAYER_PROBE_HEADER
