/*
 * Builds one table from the generated arrays, giving each its name, bytes and size, and looks
 * entries up by walking that table and comparing name hashes. The returned pointer refers to the
 * embedded array itself, so the caller must not free it.
 */
#include "EmbeddedResources.h"

namespace EmbeddedResources
{
// The symbol's own spelling becomes the lookup name, so grain_wav is found as "grain_wav" and
// needs a matching grain_wavSize.
#define VELN_RESOURCE(symbol)         \
    Entry                             \
    {                                 \
#symbol, symbol, symbol##Size \
    }

const Entry entries[resourceCount] = {
    VELN_RESOURCE (grain_wav),
    VELN_RESOURCE (wtd1_wav),
    VELN_RESOURCE (wtd2_wav),
    VELN_RESOURCE (wtd3_wav),
    VELN_RESOURCE (wtd4_wav),
    VELN_RESOURCE (wtd5_wav),
    VELN_RESOURCE (wtd6_wav),
    VELN_RESOURCE (wtu1_wav),
    VELN_RESOURCE (wtu2_wav),
    VELN_RESOURCE (wtu3_wav),
    VELN_RESOURCE (wtu4_wav),
    VELN_RESOURCE (wtu5_wav),
    VELN_RESOURCE (wtu6_wav),
    VELN_RESOURCE (wt1_wav),
    VELN_RESOURCE (wt2_wav),
    VELN_RESOURCE (AvenirNextRegular_ttf),
    VELN_RESOURCE (AvenirNextDemiBold_ttf),
    VELN_RESOURCE (AvenirNextBold_ttf),
    VELN_RESOURCE (Enyo_otf),
    VELN_RESOURCE (Pistara_otf),
    VELN_RESOURCE (lila_png),
    VELN_RESOURCE (papper_png),
    VELN_RESOURCE (papper2x_png),
    VELN_RESOURCE (filltexture_png),
    VELN_RESOURCE (filltexture2x_png),
    VELN_RESOURCE (pencil_png),
    VELN_RESOURCE (pencil2x_png),
    VELN_RESOURCE (title_icon_png),
    VELN_RESOURCE (title_icon2x_png),
    VELN_RESOURCE (title_icon_svg),
    VELN_RESOURCE (dorvane_svg),
    VELN_RESOURCE (veln_appicon_png),
};

#undef VELN_RESOURCE
}  // namespace EmbeddedResources

const char* findEmbeddedResource (const char* name, int& size) noexcept
{
    const uint32_t hash = EmbeddedResources::hashName (name);

    for (const auto& entry : EmbeddedResources::entries)
    {
        // Different names can share a hash: "Aa" and "BB" both give 2112. The first such entry in
        // table order wins.
        if (EmbeddedResources::hashName (entry.name) == hash)
        {
            size = entry.size;
            return entry.data;
        }
    }

    size = 0;
    return nullptr;
}
