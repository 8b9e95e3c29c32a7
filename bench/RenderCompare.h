#pragma once

// Listening-level comparison of two builds' renders. The engine amplifies a one-ulp change
// (rounding in the crushers, noise state carried into a slot's next hit, chaotic models and
// feedback), so whole renders drift apart sample by sample even when every formula is within an
// ulp; they are compared as a listener would judge them instead: the same MIDI notes, the same
// loudness and peak, and the same energy in every third-octave band.
//
// A render folder holds, per render, NAME.f32 (interleaved stereo float32, native byte order) and
// NAME.txt (the render's title, its sample rate, then one MIDI event a line: sample and bytes).

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace Brasmote::Bench
{

struct CapturedRender
{
    std::string title;
    double sampleRate = 48000.0;
    std::vector<float> interleaved; // left, right, left, right, ...
    std::vector<std::string> midiEvents; // "sample byte byte ..."
};

inline std::string midiEventText (int samplePosition, const std::uint8_t* data, int numBytes)
{
    std::ostringstream s;
    s << samplePosition;
    for (int i = 0; i < numBytes; ++i)
        s << ' ' << (int) data[i];
    return s.str();
}

inline bool writeRender (const std::filesystem::path& folder, const std::string& name, const CapturedRender& r)
{
    std::ofstream audio (folder / (name + ".f32"), std::ios::binary);
    audio.write (reinterpret_cast<const char*> (r.interleaved.data()), (std::streamsize) (r.interleaved.size() * sizeof (float)));

    std::ofstream text (folder / (name + ".txt"));
    text << r.title << '\n'
         << std::setprecision (17) << r.sampleRate << '\n';
    for (const auto& e : r.midiEvents)
        text << e << '\n';
    return audio.good() && text.good();
}

inline bool readRender (const std::filesystem::path& folder, const std::string& name, CapturedRender& r)
{
    std::ifstream text (folder / (name + ".txt"));
    std::string rateLine, line;
    if (! std::getline (text, r.title) || ! std::getline (text, rateLine))
        return false;
    r.sampleRate = std::stod (rateLine);
    r.midiEvents.clear();
    while (std::getline (text, line))
        r.midiEvents.push_back (line);

    std::ifstream audio (folder / (name + ".f32"), std::ios::binary | std::ios::ate);
    if (! audio)
        return false;
    const auto bytes = (size_t) audio.tellg();
    r.interleaved.assign (bytes / sizeof (float), 0.0f);
    audio.seekg (0);
    audio.read (reinterpret_cast<char*> (r.interleaved.data()), (std::streamsize) (r.interleaved.size() * sizeof (float)));
    return audio.good() || audio.eof();
}

//==============================================================================
/** The listener's bounds. */
constexpr double rmsBoundDb = 0.2;
constexpr double peakBoundDb = 0.5;
constexpr double bandBoundDb = 1.0;
constexpr double bandFloorDb = 60.0; // bands this far below the loudest are not judged
constexpr int firstBand = -15; // third-octave bands 1 kHz * 10^(k/10): 31.6 Hz ...
constexpr int lastBand = 12; // ... 15.8 kHz

inline void fftInPlace (std::vector<std::complex<double>>& x, const std::vector<std::complex<double>>& twiddles)
{
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const size_t stride = n / len;
        for (size_t i = 0; i < n; i += len)
            for (size_t k = 0; k < len / 2; ++k)
            {
                const auto u = x[i + k];
                const auto v = x[i + k + len / 2] * twiddles[k * stride];
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
            }
    }
}

/** Energy in dB (re 1) of each third-octave band, both channels summed: Welch's method with a
    Hann window and half overlap, frames long enough for a few bins in the lowest band. */
inline std::vector<double> bandEnergiesDb (const CapturedRender& r)
{
    size_t frame = 1;
    while ((double) frame < r.sampleRate * 0.68) // about 1.5 Hz a bin
        frame <<= 1;

    const size_t frames = r.interleaved.size() / 2;
    std::vector<double> power (frame / 2 + 1, 0.0);
    std::vector<std::complex<double>> x (frame), twiddles (frame / 2);
    std::vector<double> window (frame);
    for (size_t k = 0; k < frame / 2; ++k)
        twiddles[k] = std::polar (1.0, -2.0 * M_PI * (double) k / (double) frame);
    for (size_t i = 0; i < frame; ++i)
        window[i] = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) i / (double) frame);
    for (int ch = 0; ch < 2; ++ch)
        for (size_t start = 0; start < std::max<size_t> (frames, 1); start += frame / 2)
        {
            for (size_t i = 0; i < frame; ++i)
            {
                const size_t at = start + i;
                const double s = at < frames ? (double) r.interleaved[2 * at + (size_t) ch] : 0.0;
                x[i] = { s * window[i], 0.0 };
            }
            fftInPlace (x, twiddles);
            for (size_t k = 0; k < power.size(); ++k)
                power[k] += std::norm (x[k]);
            if (start + frame >= frames)
                break;
        }

    std::vector<double> bands;
    for (int b = firstBand; b <= lastBand; ++b)
    {
        const double centre = 1000.0 * std::pow (10.0, b / 10.0);
        const double lo = centre * std::pow (10.0, -0.05), hi = centre * std::pow (10.0, 0.05);
        double e = 0.0;
        for (size_t k = 0; k < power.size(); ++k)
        {
            const double f = (double) k * r.sampleRate / (double) frame;
            if (f >= lo && f < hi)
                e += power[k];
        }
        bands.push_back (10.0 * std::log10 (e + 1.0e-30));
    }
    return bands;
}

inline double rmsOf (const std::vector<float>& v)
{
    double sum = 0.0;
    for (const float s : v)
        sum += (double) s * (double) s;
    return v.empty() ? 0.0 : std::sqrt (sum / (double) v.size());
}

inline double peakOf (const std::vector<float>& v)
{
    double peak = 0.0;
    for (const float s : v)
        peak = std::max (peak, (double) std::abs (s));
    return peak;
}

/** The level difference in dB of b against a; two silences agree. */
inline double levelDifferenceDb (double a, double b)
{
    constexpr double silence = 1.0e-9;
    if (a < silence && b < silence)
        return 0.0;
    return 20.0 * std::log10 (std::max (b, silence) / std::max (a, silence));
}

struct RenderDifference
{
    bool midiIdentical = false;
    double rmsDb = 0.0;
    double peakDb = 0.0;
    double worstBandDb = 0.0;
    double worstBandHz = 0.0;

    /** The largest share of a bound used, above 1 when a bound fails. */
    double score() const
    {
        if (! midiIdentical)
            return 1.0e9;
        return std::max ({ std::abs (rmsDb) / rmsBoundDb, std::abs (peakDb) / peakBoundDb, std::abs (worstBandDb) / bandBoundDb });
    }

    bool passes() const { return score() <= 1.0; }
};

/** The events by sample and, within a sample, by note, each note's own messages kept in their
    order: at one sample the order between different notes changes no note (it follows the order the
    hits arrive in, which the frame renderer has changed before). */
inline std::vector<std::string> notesInOrder (std::vector<std::string> events)
{
    const auto key = [] (const std::string& e)
    {
        std::istringstream s (e);
        long sample = 0;
        int status = 0, note = -1;
        s >> sample >> status >> note;
        return std::pair { sample, note };
    };
    std::stable_sort (events.begin(), events.end(), [&key] (const std::string& x, const std::string& y)
        { return key (x) < key (y); });
    return events;
}

inline RenderDifference compareRenders (const CapturedRender& a, const CapturedRender& b)
{
    RenderDifference d;
    d.midiIdentical = notesInOrder (a.midiEvents) == notesInOrder (b.midiEvents);
    d.rmsDb = levelDifferenceDb (rmsOf (a.interleaved), rmsOf (b.interleaved));
    d.peakDb = levelDifferenceDb (peakOf (a.interleaved), peakOf (b.interleaved));

    const auto bandsA = bandEnergiesDb (a), bandsB = bandEnergiesDb (b);
    const double loudest = std::max (*std::max_element (bandsA.begin(), bandsA.end()), *std::max_element (bandsB.begin(), bandsB.end()));
    for (size_t i = 0; i < bandsA.size(); ++i)
    {
        if (std::max (bandsA[i], bandsB[i]) < loudest - bandFloorDb)
            continue;
        const double diff = bandsB[i] - bandsA[i];
        if (std::abs (diff) > std::abs (d.worstBandDb))
        {
            d.worstBandDb = diff;
            d.worstBandHz = 1000.0 * std::pow (10.0, (firstBand + (int) i) / 10.0);
        }
    }
    return d;
}

/** Compares every render of the reference folder with the candidate's and prints one line each,
    then the worst; returns the process's exit code, non-zero when any bound fails. */
inline int compareFolders (const std::filesystem::path& reference, const std::filesystem::path& candidate)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator (reference))
        if (entry.path().extension() == ".txt")
            names.push_back (entry.path().stem().string());
    std::sort (names.begin(), names.end());
    if (names.empty())
    {
        std::cerr << "no renders in " << reference << std::endl;
        return 2;
    }

    int failures = 0;
    double worstScore = -1.0;
    std::string worstLine;
    std::cout << std::fixed << std::setprecision (3);

    for (const auto& name : names)
    {
        CapturedRender a, b;
        if (! readRender (reference, name, a) || ! readRender (candidate, name, b))
        {
            std::cout << name << ": missing or unreadable in one folder  FAIL" << std::endl;
            ++failures;
            continue;
        }

        const auto d = compareRenders (a, b);
        std::ostringstream line;
        line << std::fixed << std::setprecision (3) << name << " \"" << a.title << "\": midi "
             << (d.midiIdentical ? "identical" : "DIFFERENT") << ", rms " << d.rmsDb << " dB, peak " << d.peakDb
             << " dB, worst band " << d.worstBandDb << " dB at " << std::setprecision (0) << d.worstBandHz << " Hz"
             << (d.passes() ? "" : "  FAIL");
        std::cout << line.str() << std::endl;

        if (! d.passes())
            ++failures;
        if (d.score() > worstScore)
        {
            worstScore = d.score();
            worstLine = line.str();
        }
    }

    std::cout << "bounds: midi identical, rms " << rmsBoundDb << " dB, peak " << peakBoundDb << " dB, bands "
              << bandBoundDb << " dB (31 Hz-16 kHz, bands " << bandFloorDb << " dB below the loudest excepted)\n"
              << "worst: " << worstLine << " (share of its bound " << worstScore << ")\n"
              << names.size() << " renders, " << failures << " failing" << std::endl;
    return failures == 0 ? 0 : 1;
}

} // namespace Brasmote::Bench
