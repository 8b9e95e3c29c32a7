#include "FxRackTemplates.h"

namespace Brasmote
{

const FxRackTemplateTable& getFxRackTemplates() noexcept
{
    // Slots: type, enabled, p1, p2, p3, mix.
    static const FxRackTemplateTable table { {
        { "IDM Micro-Shredder", { { { 1, true, 0.65f, 0.45f, 0.38f, 0.55f }, { 2, true, 0.48f, 0.42f, 0.62f, 0.48f }, { 3, true, 0.34f, 0.4f, 0.28f, 0.36f }, { 12, true, 0.42f, 0.55f, 0.32f, 0.2f } } } }, // 0
        { "Razor Pulse Chopper", { { { 4, true, 0.62f, 0.8f, 0.35f, 0.72f }, { 7, true, 0.55f, 0.65f, 0.68f, 0.58f }, { 5, true, 0.42f, 0.64f, 0.52f, 0.34f }, { 13, true, 0.62f, 0.38f, 0.3f, 0.55f } } } }, // 1
        { "Velmure Tape Chamber", { { { 8, true, 0.48f, 0.56f, 0.42f, 0.55f }, { 3, false, 0.28f, 0.32f, 0.22f, 0.3f }, { 5, true, 0.5f, 0.45f, 0.46f, 0.26f }, { 12, true, 0.68f, 0.62f, 0.4f, 0.34f } } } }, // 2
        { "Metallic Comb Tubes", { { { 6, true, 0.5f, 0.72f, 0.48f, 0.48f }, { 9, true, 0.65f, 0.45f, 0.42f, 0.3f }, { 11, true, 0.42f, 0.68f, 0.5f, 0.45f }, { 12, true, 0.54f, 0.45f, 0.38f, 0.24f } } } }, // 3
        { "Clockwork Glitch Lab", { { { 2, true, 0.62f, 0.35f, 0.74f, 0.64f }, { 1, true, 0.76f, 0.38f, 0.55f, 0.52f }, { 10, true, 0.48f, 0.65f, 0.55f, 0.4f }, { 13, true, 0.72f, 0.45f, 0.38f, 0.62f } } } }, // 4
        { "Bouncing Polyrhythm", { { { 5, true, 0.55f, 0.74f, 0.62f, 0.48f }, { 7, true, 0.45f, 0.58f, 0.62f, 0.44f }, { 11, true, 0.55f, 0.72f, 0.52f, 0.42f }, { 12, true, 0.46f, 0.5f, 0.28f, 0.22f } } } }, // 5
        { "Broken Radio Clicks", { { { 3, true, 0.62f, 0.58f, 0.55f, 0.65f }, { 8, true, 0.64f, 0.62f, 0.58f, 0.52f }, { 4, true, 0.5f, 0.7f, 0.42f, 0.48f }, { 6, false, 0.42f, 0.6f, 0.5f, 0.35f } } } }, // 6
        { "Quessel Surgical", { { { 13, true, 0.55f, 0.14f, 0.1f, 0.42f }, { 1, true, 0.72f, 0.68f, 0.18f, 0.22f }, { 5, true, 0.26f, 0.58f, 0.34f, 0.18f }, { 12, false, 0.25f, 0.7f, 0.15f, 0.1f } } } }, // 7
        { "Raster Micro-Glitch", { { { 4, true, 0.74f, 0.88f, 0.22f, 0.54f }, { 3, true, 0.28f, 0.34f, 0.32f, 0.3f }, { 7, true, 0.6f, 0.58f, 0.55f, 0.38f }, { 12, true, 0.28f, 0.66f, 0.18f, 0.12f } } } }, // 8
        { "Clean Studio Glue", { { { 13, true, 0.52f, 0.24f, 0.2f, 0.48f }, { 8, true, 0.22f, 0.24f, 0.1f, 0.24f }, { 12, true, 0.34f, 0.58f, 0.24f, 0.16f }, { 0, false, 0.5f, 0.5f, 0.35f, 0.4f } } } }, // 9
        { "Pure-Wet Crystal Mist", { { { 9, true, 0.72f, 0.58f, 0.54f, 0.72f }, { 11, true, 0.28f, 0.78f, 0.62f, 0.58f }, { 10, true, 0.34f, 0.68f, 0.5f, 0.46f }, { 12, true, 0.84f, 0.42f, 0.52f, 0.68f } } } }, // 10
        { "Subterranean Dub Tank", { { { 8, true, 0.46f, 0.54f, 0.32f, 0.48f }, { 5, true, 0.58f, 0.76f, 0.68f, 0.56f }, { 7, true, 0.38f, 0.66f, 0.54f, 0.46f }, { 12, true, 0.72f, 0.6f, 0.34f, 0.42f } } } }, // 11
        { "Acid Step-Filter Matrix", { { { 7, true, 0.72f, 0.78f, 0.76f, 0.68f }, { 13, true, 0.66f, 0.42f, 0.28f, 0.54f }, { 4, true, 0.66f, 0.74f, 0.28f, 0.44f }, { 5, true, 0.36f, 0.54f, 0.4f, 0.26f } } } }, // 12
        { "Prism Phaser Swirl", { { { 10, true, 0.56f, 0.78f, 0.64f, 0.62f }, { 6, true, 0.44f, 0.62f, 0.42f, 0.36f }, { 11, true, 0.48f, 0.7f, 0.55f, 0.48f }, { 12, true, 0.56f, 0.48f, 0.4f, 0.28f } } } }, // 13
        { "Industrial Crunch Bus", { { { 3, true, 0.46f, 0.56f, 0.36f, 0.54f }, { 6, true, 0.36f, 0.76f, 0.52f, 0.46f }, { 13, true, 0.78f, 0.62f, 0.48f, 0.68f }, { 12, true, 0.44f, 0.64f, 0.22f, 0.24f } } } }, // 14
        { "Cinematic Shimmer Hall", { { { 8, true, 0.34f, 0.4f, 0.24f, 0.38f }, { 9, true, 0.64f, 0.62f, 0.5f, 0.52f }, { 5, true, 0.62f, 0.42f, 0.54f, 0.38f }, { 12, true, 0.86f, 0.38f, 0.48f, 0.54f } } } }, // 15
    } };
    return table;
}

} // namespace Brasmote
