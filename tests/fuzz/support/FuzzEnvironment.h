#pragma once

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace BrasmoteFuzz
{

/** A fresh scratch folder as HOME and TMPDIR for the whole run, removed at exit, so no target
    reads or writes the user's files; and the framework's message manager, which the processor
    and the update service expect. */
class Environment
{
public:
    /** Never destroyed: the framework is not shut down at exit, where its own static teardown
        and the fuzzer's exit would race; the folder goes in an exit handler. */
    static Environment& get()
    {
        static auto* environment = new Environment();
        return *environment;
    }

    const std::filesystem::path& folder() const { return root; }

    /** Writes the input as the file at this path inside the scratch folder. */
    std::filesystem::path place (const std::string& relativePath, const uint8_t* data, size_t size) const
    {
        const auto path = root / relativePath;
        std::filesystem::create_directories (path.parent_path());
        juce::File (path.string()).replaceWithData (data, size);
        return path;
    }

private:
    Environment()
    {
        const char* base = std::getenv ("TMPDIR");
        std::string pattern = std::string (base != nullptr && *base != 0 ? base : "/tmp") + "/brasmote-fuzz-XXXXXX";
        root = ::mkdtemp (pattern.data());
        ::setenv ("HOME", root.c_str(), 1);
        ::setenv ("TMPDIR", root.c_str(), 1);
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        std::atexit ([]
            {
            std::error_code ignored;
            std::filesystem::remove_all (get().root, ignored); });
    }

    std::filesystem::path root;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

} // namespace BrasmoteFuzz
