// favorites.txt, loaded and then changed once, as a heart click does.
#include "persistence/Favourites.h"
#include "../support/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto path = BrasmoteFuzz::Environment::get().place ("favorites.txt", data, size);
    Brasmote::Favourites favourites (juce::File (path.string()));
    favourites.loadFavorites();
    favourites.toggle ("user:Fuzz");
    return 0;
}
