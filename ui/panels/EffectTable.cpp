/*
 * Turns a stored effect type number into its table row, its neighbour for the step buttons and the
 * popup menu. Both steppedEffectType and buildEffectMenu first pass the number through effectInfo,
 * so an out-of-range value behaves like the nearest row.
 */
#include "EffectTable.h"

#include <cstring>

namespace Brasmote
{

namespace
{
    constexpr int transientSnap = 13;
} // namespace

const EffectInfo& effectInfo (int type) noexcept
{
    return effectTable[(size_t) juce::jlimit (0, numEffectTypes, type)];
}

int steppedEffectType (int type, int direction) noexcept
{
    type = effectInfo (type).id;
    if (type == 0)
        return storedValue (direction < 0 ? lastEffectType : firstEffectType);

    // A non-negative modulo: C++'s % keeps the sign, which would turn "<" on type 1 into 0.
    const int step = direction < 0 ? -1 : 1;
    // Type 13 with ">" gives (12 + 1) % 13 = 0, so type 1; type 1 with "<" gives -1, then 12, so
    // type 13.
    const int zeroBased = ((type - 1 + step) % numEffectTypes + numEffectTypes) % numEffectTypes;
    return zeroBased + 1;
}

juce::PopupMenu buildEffectMenu (int shownType)
{
    shownType = effectInfo (shownType).id;
    juce::PopupMenu menu;
    menu.addItem (effectMenuId (0), "Empty / Bypass", true, shownType == 0);
    menu.addSeparator();

    for (const char* category : effectMenuCategories)
    {
        juce::PopupMenu sub;
        for (const auto& info : effectTable)
            if (info.id != 0 && std::strcmp (info.category, category) == 0)
                sub.addItem (effectMenuId (info.id), info.name, true, shownType == info.id);

        menu.addSubMenu (category, sub);
    }

    menu.addItem (effectMenuId (transientSnap), effectTable[transientSnap].name, true, shownType == transientSnap);
    return menu;
}

} // namespace Brasmote
