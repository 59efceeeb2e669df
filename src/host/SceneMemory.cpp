#include "host/SceneMemory.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "host/Log.h"
#include "host/Pictures.h"
#include "host/Resources.h"
#include "host/TextureSlots.h"

namespace host {

void BeginSceneMemory() {
    TextureSlots::NewEpoch();
}

void ReleaseSceneLeftovers() {
    const double start = Log::SecondsSinceStart();
    const TextureSlots::Usage freed = TextureSlots::DropStale();
    Resources::UnloadUnusedAssets();
#if defined(__GLIBC__)
    // Freed blocks of a large heap stay mapped until trimmed: a level's rasters would stay
    // resident on the map.
    malloc_trim(0);
#endif
    const TextureSlots::Usage left = TextureSlots::Total();
    Log::Record(
        "scene change: {} renderer copies freed ({:.1f} MB), {} kept ({:.1f} MB), {} pictures loaded, "
        "in {:.1f} ms",
        freed.textures, double(freed.bytes) / (1 << 20), left.textures, double(left.bytes) / (1 << 20),
        LoadedPictureCount(), (Log::SecondsSinceStart() - start) * 1000);
}

}  // namespace host
