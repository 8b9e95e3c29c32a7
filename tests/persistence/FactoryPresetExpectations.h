#pragma once

// Expected factory preset values, one row per line with '|'-separated columns, kept apart from the
// builder's own data so that a slip in either shows up as a difference.

namespace FactoryPresetExpectations
{

// template | name | slot 1 .. 4 (type on/off p1, p2, p3, mix)
inline const char* const templates = R"rows(
| 0 | "IDM Micro-Shredder" | 1 on 0.65, 0.45, 0.38, 0.55 | 2 on 0.48, 0.42, 0.62, 0.48 | 3 on 0.34, 0.4, 0.28, 0.36 | 12 on 0.42, 0.55, 0.32, 0.2 |
| 1 | "Razor Pulse Chopper" | 4 on 0.62, 0.8, 0.35, 0.72 | 7 on 0.55, 0.65, 0.68, 0.58 | 5 on 0.42, 0.64, 0.52, 0.34 | 13 on 0.62, 0.38, 0.3, 0.55 |
| 2 | "Velmure Tape Chamber" | 8 on 0.48, 0.56, 0.42, 0.55 | 3 off 0.28, 0.32, 0.22, 0.3 | 5 on 0.5, 0.45, 0.46, 0.26 | 12 on 0.68, 0.62, 0.4, 0.34 |
| 3 | "Metallic Comb Tubes" | 6 on 0.5, 0.72, 0.48, 0.48 | 9 on 0.65, 0.45, 0.42, 0.3 | 11 on 0.42, 0.68, 0.5, 0.45 | 12 on 0.54, 0.45, 0.38, 0.24 |
| 4 | "Clockwork Glitch Lab" | 2 on 0.62, 0.35, 0.74, 0.64 | 1 on 0.76, 0.38, 0.55, 0.52 | 10 on 0.48, 0.65, 0.55, 0.4 | 13 on 0.72, 0.45, 0.38, 0.62 |
| 5 | "Bouncing Polyrhythm" | 5 on 0.55, 0.74, 0.62, 0.48 | 7 on 0.45, 0.58, 0.62, 0.44 | 11 on 0.55, 0.72, 0.52, 0.42 | 12 on 0.46, 0.5, 0.28, 0.22 |
| 6 | "Broken Radio Clicks" | 3 on 0.62, 0.58, 0.55, 0.65 | 8 on 0.64, 0.62, 0.58, 0.52 | 4 on 0.5, 0.7, 0.42, 0.48 | 6 off 0.42, 0.6, 0.5, 0.35 |
| 7 | "Quessel Surgical" | 13 on 0.55, 0.14, 0.1, 0.42 | 1 on 0.72, 0.68, 0.18, 0.22 | 5 on 0.26, 0.58, 0.34, 0.18 | 12 off 0.25, 0.7, 0.15, 0.1 |
| 8 | "Raster Micro-Glitch" | 4 on 0.74, 0.88, 0.22, 0.54 | 3 on 0.28, 0.34, 0.32, 0.3 | 7 on 0.6, 0.58, 0.55, 0.38 | 12 on 0.28, 0.66, 0.18, 0.12 |
| 9 | "Clean Studio Glue" | 13 on 0.52, 0.24, 0.2, 0.48 | 8 on 0.22, 0.24, 0.1, 0.24 | 12 on 0.34, 0.58, 0.24, 0.16 | 0 off 0.5, 0.5, 0.35, 0.4 |
| 10 | "Pure-Wet Crystal Mist" | 9 on 0.72, 0.58, 0.54, 0.72 | 11 on 0.28, 0.78, 0.62, 0.58 | 10 on 0.34, 0.68, 0.5, 0.46 | 12 on 0.84, 0.42, 0.52, 0.68 |
| 11 | "Subterranean Dub Tank" | 8 on 0.46, 0.54, 0.32, 0.48 | 5 on 0.58, 0.76, 0.68, 0.56 | 7 on 0.38, 0.66, 0.54, 0.46 | 12 on 0.72, 0.6, 0.34, 0.42 |
| 12 | "Acid Step-Filter Matrix" | 7 on 0.72, 0.78, 0.76, 0.68 | 13 on 0.66, 0.42, 0.28, 0.54 | 4 on 0.66, 0.74, 0.28, 0.44 | 5 on 0.36, 0.54, 0.4, 0.26 |
| 13 | "Prism Phaser Swirl" | 10 on 0.56, 0.78, 0.64, 0.62 | 6 on 0.44, 0.62, 0.42, 0.36 | 11 on 0.48, 0.7, 0.55, 0.48 | 12 on 0.56, 0.48, 0.4, 0.28 |
| 14 | "Industrial Crunch Bus" | 3 on 0.46, 0.56, 0.36, 0.54 | 6 on 0.36, 0.76, 0.52, 0.46 | 13 on 0.78, 0.62, 0.48, 0.68 | 12 on 0.44, 0.64, 0.22, 0.24 |
| 15 | "Cinematic Shimmer Hall" | 8 on 0.34, 0.4, 0.24, 0.38 | 9 on 0.64, 0.62, 0.5, 0.52 | 5 on 0.62, 0.42, 0.54, 0.38 | 12 on 0.86, 0.38, 0.48, 0.54 |
)rows";

// voice | role | model | material | tension | pitch | decay | tone | drift | pan | level | send
inline const char* const extraVoices = R"rows(
| 7 | 3 | 6 | 0.45 | 0.55 | 2 | 0.25 | 0.72 | 0.08 | -0.45 | 0.68 | 0.5 |
| 8 | 2 | 5 | 0.55 | 0.65 | 4 | 0.14 | 0.85 | 0.06 | 0.55 | 0.66 | 0.6 |
| 9 | 5 | 5 | 0.5 | 0.62 | 7 | 0.22 | 0.78 | 0.08 | -0.58 | 0.64 | 0.75 |
| 10 | 1 | 5 | 0.62 | 0.58 | 0 | 0.18 | 0.8 | 0.1 | 0.35 | 0.7 | 0.55 |
)rows";

// index | name | category | tags
inline const char* const writtenIdentity = R"rows(
| 0 | "Unitxt Sine Pulse" | "Signal" | "Quessel, Sine, Minimal, ECG, Click" |
| 1 | "ECG Minimal Grid" | "Signal" | "Heartbeat, Clinical, Sine, Minimal" |
| 2 | "Raster Micro-Click" | "Signal" | "Marnoe, Dirac, Clicks, Test Tone" |
| 3 | "Xerrox Sub Telemetry" | "Signal" | "Deep Sub, Needle, Telemetry, Tape, Orbit" |
| 4 | "Velmure Rain Chamber" | "Foley" | "Garage, Rain, Twig, Vinyl, Swung, Tape" |
| 5 | "Clockwork IDM Shredder" | "IDM & Glitch" | "IDM, Clockwork, Spring, Chop, Glitch, LFO" |
| 6 | "Glass & Spring Sanctuary" | "Ambient & Film" | "Glass, Ceramic, Bowed, Ambient, Lydian, Orbit" |
| 7 | "Razor Glitch Protocol" | "Warp" | "Tondrel, Stutter, Crush, Phase Tear, Warp" |
| 8 | "Rubber Membrane Dub" | "Dub & Sub" | "Dub, Membrane, Bounce, Plastic, Warm, Filter" |
| 9 | "Insect Terrarium" | "Polyrhythm" | "Organic, Insect, Polyrhythm, Swung, Orbit" |
)rows";

// index | bpm | speed | signal | warp | tightness | density | gravity | drift | key | scale | voices | chain
inline const char* const writtenGlobals = R"rows(
| 0 | 122 | 1 | 0.88 | 0.06 | 0.38 | 0.9 | 0.08 | 0.08 | 9 | 1 | 6 | 1 |
| 1 | 116 | 1 | 0.92 | 0.04 | 0.34 | 0.88 | 0.05 | 0.06 | 2 | 3 | 6 | 3 |
| 2 | 128 | 1 | 0.9 | 0.14 | 0.28 | 0.92 | 0.04 | 0.05 | 0 | 6 | 6 | 1 |
| 3 | 108 | 1 | 0.78 | 0.1 | 0.48 | 0.86 | 0.16 | 0.12 | 5 | 1 | 6 | 5 |
| 4 | 132 | 1 | 0.08 | 0.14 | 0.5 | 0.9 | 0.64 | 0.45 | 2 | 1 | 6 | 1 |
| 5 | 126 | 1 | 0.24 | 0.46 | 0.46 | 0.92 | 0.22 | 0.45 | 0 | 3 | 7 | 3 |
| 6 | 104 | 1 | 0.06 | 0.1 | 0.56 | 0.92 | 0.34 | 0.36 | 5 | 5 | 6 | 1 |
| 7 | 138 | 1 | 0.14 | 0.84 | 0.42 | 0.95 | 0.14 | 0.54 | 7 | 4 | 6 | 4 |
| 8 | 114 | 1 | 0.2 | 0.32 | 0.52 | 0.9 | 0.48 | 0.38 | 9 | 1 | 6 | 1 |
| 9 | 96 | 1 | 0.12 | 0.22 | 0.48 | 0.92 | 0.56 | 0.6 | 0 | 6 | 6 | 5 |
)rows";

// index | voice | role | model | material | tension | pitch | decay | tone | drift | pan | level | send
inline const char* const writtenVoices = R"rows(
| 0 | 1 | 0 | 5 | 0.12 | 0.42 | 0 | 0.34 | 0.62 | 0.04 | 0 | 0.92 | 0.08 |
| 0 | 2 | 1 | 5 | 0.35 | 0.68 | 2 | 0.18 | 0.84 | 0.08 | -0.18 | 0.76 | 0.48 |
| 0 | 3 | 2 | 5 | 0.48 | 0.76 | 5 | 0.12 | 0.9 | 0.05 | 0.42 | 0.74 | 0.42 |
| 0 | 4 | 3 | 6 | 0.52 | 0.58 | 0 | 0.24 | 0.78 | 0.04 | -0.38 | 0.68 | 0.55 |
| 0 | 5 | 4 | 5 | 0.42 | 0.64 | 3 | 0.22 | 0.82 | 0.1 | 0.52 | 0.64 | 0.5 |
| 0 | 6 | 5 | 5 | 0.45 | 0.5 | 7 | 0.22 | 0.8 | 0.05 | -0.56 | 0.62 | 0.7 |
| 1 | 1 | 0 | 5 | 0.08 | 0.32 | -2 | 0.4 | 0.54 | 0.03 | 0 | 0.94 | 0.05 |
| 1 | 2 | 3 | 6 | 0.68 | 0.64 | 4 | 0.26 | 0.82 | 0.03 | 0.24 | 0.72 | 0.45 |
| 1 | 3 | 2 | 5 | 0.3 | 0.85 | 7 | 0.08 | 0.94 | 0.04 | -0.45 | 0.76 | 0.35 |
| 1 | 4 | 3 | 7 | 0.22 | 0.25 | -5 | 0.32 | 0.7 | 0.03 | -0.3 | 0.68 | 0.5 |
| 1 | 5 | 1 | 5 | 0.48 | 0.72 | 0 | 0.14 | 0.86 | 0.06 | 0.48 | 0.68 | 0.52 |
| 1 | 6 | 4 | 5 | 0.55 | 0.58 | 2 | 0.2 | 0.84 | 0.08 | -0.52 | 0.6 | 0.4 |
| 2 | 1 | 0 | 5 | 0.15 | 0.56 | 0 | 0.26 | 0.7 | 0.03 | 0 | 0.9 | 0.1 |
| 2 | 2 | 2 | 5 | 0.62 | 0.88 | 9 | 0.08 | 0.95 | 0.04 | -0.35 | 0.78 | 0.45 |
| 2 | 3 | 2 | 5 | 0.25 | 0.7 | -3 | 0.1 | 0.88 | 0.05 | 0.45 | 0.74 | 0.5 |
| 2 | 4 | 3 | 7 | 0.38 | 0.42 | 7 | 0.22 | 0.82 | 0.03 | -0.52 | 0.66 | 0.6 |
| 2 | 5 | 1 | 5 | 0.52 | 0.78 | 4 | 0.14 | 0.9 | 0.06 | 0.22 | 0.74 | 0.55 |
| 2 | 6 | 5 | 5 | 0.6 | 0.65 | 12 | 0.18 | 0.88 | 0.04 | 0.6 | 0.64 | 0.65 |
| 3 | 1 | 0 | 5 | 0.18 | 0.28 | -1 | 0.52 | 0.48 | 0.04 | 0 | 0.94 | 0.12 |
| 3 | 2 | 4 | 5 | 0.5 | 0.48 | 0 | 0.3 | 0.78 | 0.14 | -0.35 | 0.68 | 0.62 |
| 3 | 3 | 2 | 5 | 0.42 | 0.62 | 4 | 0.14 | 0.86 | 0.08 | 0.48 | 0.68 | 0.55 |
| 3 | 4 | 3 | 6 | 0.58 | 0.44 | -2 | 0.34 | 0.72 | 0.05 | -0.45 | 0.68 | 0.72 |
| 3 | 5 | 3 | 7 | 0.28 | 0.3 | 5 | 0.44 | 0.68 | 0.06 | 0.38 | 0.64 | 0.78 |
| 3 | 6 | 5 | 5 | 0.48 | 0.52 | 7 | 0.28 | 0.76 | 0.08 | -0.52 | 0.62 | 0.82 |
| 4 | 1 | 0 | 0 | 0.16 | 0.38 | 0 | 0.44 | 0.42 | 0.25 | 0 | 0.9 | 0.1 |
| 4 | 2 | 1 | 0 | 0.22 | 0.48 | -2 | 0.28 | 0.6 | 0.42 | -0.15 | 0.8 | 0.9 |
| 4 | 3 | 2 | 3 | 0.48 | 0.52 | 4 | 0.18 | 0.76 | 0.55 | 0.38 | 0.68 | 0.95 |
| 4 | 4 | 3 | 0 | 0.2 | 0.32 | 0 | 0.42 | 0.48 | 0.3 | -0.35 | 0.66 | 0.85 |
| 4 | 5 | 4 | 4 | 0.35 | 0.4 | 2 | 0.48 | 0.55 | 0.5 | 0.5 | 0.58 | 0.9 |
| 4 | 6 | 5 | 1 | 0.45 | 0.3 | 7 | 0.52 | 0.7 | 0.4 | -0.55 | 0.5 | 1 |
| 5 | 1 | 0 | 1 | 0.25 | 0.58 | -1 | 0.34 | 0.48 | 0.22 | 0 | 0.88 | 0.12 |
| 5 | 2 | 1 | 1 | 0.52 | 0.65 | 2 | 0.22 | 0.72 | 0.38 | -0.18 | 0.78 | 0.85 |
| 5 | 3 | 2 | 0 | 0.38 | 0.7 | 5 | 0.14 | 0.84 | 0.48 | 0.45 | 0.74 | 0.9 |
| 5 | 4 | 3 | 3 | 0.62 | 0.58 | 3 | 0.46 | 0.64 | 0.35 | -0.4 | 0.72 | 0.85 |
| 5 | 5 | 4 | 2 | 0.66 | 0.62 | -3 | 0.32 | 0.66 | 0.45 | 0.55 | 0.56 | 0.9 |
| 5 | 6 | 5 | 0 | 0.58 | 0.72 | 7 | 0.3 | 0.74 | 0.52 | -0.58 | 0.66 | 1 |
| 5 | 7 | 2 | 1 | 0.75 | 0.64 | 9 | 0.2 | 0.8 | 0.42 | 0.65 | 0.58 | 0.95 |
| 6 | 1 | 0 | 0 | 0.14 | 0.3 | 0 | 0.52 | 0.36 | 0.2 | 0 | 0.86 | 0.1 |
| 6 | 2 | 1 | 1 | 0.48 | 0.42 | 4 | 0.32 | 0.72 | 0.35 | -0.25 | 0.72 | 0.85 |
| 6 | 3 | 2 | 1 | 0.72 | 0.5 | 7 | 0.24 | 0.8 | 0.42 | 0.42 | 0.68 | 0.95 |
| 6 | 4 | 3 | 2 | 0.55 | 0.36 | 2 | 0.68 | 0.76 | 0.24 | -0.35 | 0.78 | 0.9 |
| 6 | 5 | 3 | 5 | 0.42 | 0.48 | -5 | 0.72 | 0.64 | 0.32 | 0.5 | 0.64 | 0.95 |
| 6 | 6 | 3 | 1 | 0.3 | 0.35 | -2 | 0.54 | 0.58 | 0.28 | -0.5 | 0.66 | 0.85 |
| 7 | 1 | 0 | 3 | 0.62 | 0.78 | -2 | 0.38 | 0.62 | 0.36 | 0 | 0.9 | 0.15 |
| 7 | 2 | 1 | 3 | 0.78 | 0.82 | 5 | 0.2 | 0.84 | 0.48 | -0.2 | 0.8 | 0.9 |
| 7 | 3 | 2 | 4 | 0.82 | 0.76 | 7 | 0.16 | 0.88 | 0.64 | 0.48 | 0.76 | 0.95 |
| 7 | 4 | 3 | 4 | 0.76 | 0.74 | 0 | 0.38 | 0.78 | 0.42 | -0.45 | 0.72 | 0.9 |
| 7 | 5 | 5 | 2 | 0.8 | 0.85 | 4 | 0.34 | 0.82 | 0.6 | 0.58 | 0.7 | 1 |
| 7 | 6 | 5 | 3 | 0.86 | 0.8 | 9 | 0.28 | 0.88 | 0.66 | -0.6 | 0.68 | 1 |
| 8 | 1 | 0 | 2 | 0.42 | 0.74 | 0 | 0.52 | 0.48 | 0.25 | 0 | 0.92 | 0.12 |
| 8 | 2 | 1 | 4 | 0.35 | 0.66 | 2 | 0.26 | 0.64 | 0.36 | -0.15 | 0.78 | 0.85 |
| 8 | 3 | 2 | 1 | 0.68 | 0.6 | 5 | 0.22 | 0.78 | 0.48 | 0.42 | 0.68 | 0.95 |
| 8 | 4 | 3 | 0 | 0.28 | 0.44 | -3 | 0.5 | 0.52 | 0.28 | -0.4 | 0.74 | 0.9 |
| 8 | 5 | 4 | 1 | 0.38 | 0.52 | 0 | 0.36 | 0.62 | 0.44 | 0.48 | 0.56 | 0.85 |
| 8 | 6 | 5 | 4 | 0.55 | 0.5 | 7 | 0.46 | 0.68 | 0.42 | -0.52 | 0.58 | 1 |
| 9 | 1 | 0 | 1 | 0.2 | 0.4 | -2 | 0.38 | 0.4 | 0.32 | 0 | 0.82 | 0.1 |
| 9 | 2 | 1 | 0 | 0.16 | 0.58 | 3 | 0.18 | 0.72 | 0.52 | -0.22 | 0.76 | 0.9 |
| 9 | 3 | 2 | 2 | 0.58 | 0.78 | 6 | 0.15 | 0.86 | 0.65 | 0.45 | 0.78 | 0.95 |
| 9 | 4 | 3 | 1 | 0.28 | 0.42 | 0 | 0.36 | 0.58 | 0.38 | -0.42 | 0.7 | 0.85 |
| 9 | 5 | 4 | 0 | 0.45 | 0.55 | 2 | 0.48 | 0.62 | 0.58 | 0.52 | 0.64 | 0.9 |
| 9 | 6 | 2 | 3 | 0.4 | 0.6 | -4 | 0.18 | 0.8 | 0.6 | -0.58 | 0.62 | 0.95 |
)rows";

// index | lane 1 .. lane 7 (bank A step texts)
inline const char* const writtenLanes = R"rows(
| 0 | "X.....x...X....." | "....X.......x..g" | "x.g...rx..g..x.." | "..x.........x..." | "......x...g." | "..........x....?" |  |
| 1 | "X...g...X.....x." | "......X.......g." | "x..rx.g.x..r..g." | "..x.....x..." | "....X.......X..." | ".g.......x...." |  |
| 2 | "X..x..X...x..g.." | "x.r.g.x.r.g.x.R." | ".x.g..r.x.." | "..x....x....x..." | "....X.......X..g" | ".....x.....r." |  |
| 3 | "X........x..g..." | "....x.......x..g" | "x..g.r..x..g" | "......x.......x." | "..x.......x..." | "..........x....?" |  |
| 4 | "X.....g..X..g..." | "....X..g....X..g" | "x.gx.rx.gx.x.rx?" | ".x..g.x..g." | "..x.....g...x..." | "......x.....?" |  |
| 5 | "X..g..x..X..g..." | "....X..r....X..g" | "xrx.gxrx.gxr" | "..x...x..g.x." | ".x....g.x.." | "..g....R....x..?" | "x..g.r." |
| 6 | "X.......g.x....." | "....x.......x..g" | "x.g.x..r.g.x.." | "X...g..x..g." | "..x.......x....." | "...x...x..." |  |
| 7 | "X..g..x..X..g.x." | "....X..r....X..R" | "xR.gx.rx.g?" | ".x..r..x..g.." | "..x..g..R...x.." | "x..r..g.?" |  |
| 8 | "X.....x...X...g." | "....X.......X..r" | "x.g.r.x.g.x." | "..x...g...x..g.." | ".g..x...g...x..." | ".....x.....x." |  |
| 9 | "X.........x....." | "....x..g....X..." | "xR.g.r.x.g?" | "..x...g..x..." | "x..g..?" | ".r..g..x..r..g." |  |
)rows";

// index | slot 1 .. 4
inline const char* const writtenRacks = R"rows(
| 0 | 13 on 0.54, 0.12, 0.08, 0.36 | 1 on 0.74, 0.72, 0.16, 0.2 | 5 on 0.26, 0.56, 0.32, 0.18 | 12 off 0.28, 0.65, 0.18, 0.12 |
| 1 | 4 on 0.75, 0.86, 0.18, 0.32 | 5 on 0.3, 0.64, 0.36, 0.2 | 3 off 0.24, 0.3, 0.28, 0.25 | 12 on 0.3, 0.68, 0.16, 0.14 |
| 2 | 1 on 0.8, 0.62, 0.26, 0.34 | 7 on 0.64, 0.55, 0.5, 0.36 | 3 on 0.22, 0.32, 0.3, 0.24 | 13 on 0.6, 0.18, 0.12, 0.4 |
| 3 | 8 on 0.32, 0.34, 0.28, 0.38 | 5 on 0.44, 0.54, 0.42, 0.26 | 11 on 0.3, 0.56, 0.38, 0.32 | 12 on 0.52, 0.56, 0.28, 0.24 |
| 4 | 8 on 0.42, 0.48, 0.38, 0.44 | 5 on 0.46, 0.5, 0.44, 0.24 | 3 off 0.28, 0.32, 0.25, 0.3 | 12 on 0.64, 0.56, 0.35, 0.32 |
| 5 | 1 on 0.64, 0.5, 0.34, 0.42 | 2 on 0.44, 0.38, 0.6, 0.4 | 5 on 0.38, 0.62, 0.48, 0.26 | 12 on 0.4, 0.52, 0.3, 0.18 |
| 6 | 9 on 0.65, 0.48, 0.42, 0.36 | 11 on 0.34, 0.62, 0.44, 0.36 | 8 on 0.26, 0.3, 0.16, 0.24 | 12 on 0.7, 0.46, 0.42, 0.4 |
| 7 | 1 on 0.74, 0.42, 0.52, 0.56 | 3 on 0.52, 0.48, 0.42, 0.46 | 2 on 0.56, 0.35, 0.72, 0.52 | 13 on 0.65, 0.44, 0.35, 0.52 |
| 8 | 5 on 0.54, 0.68, 0.58, 0.42 | 7 on 0.46, 0.62, 0.58, 0.4 | 8 on 0.38, 0.44, 0.25, 0.34 | 12 on 0.58, 0.52, 0.32, 0.26 |
| 9 | 4 on 0.58, 0.76, 0.4, 0.48 | 11 on 0.44, 0.7, 0.52, 0.42 | 5 on 0.34, 0.68, 0.46, 0.28 | 12 on 0.52, 0.56, 0.36, 0.26 |
)rows";

// index | orbit | sculpt | LFO A | LFO B | scatter | punch | dry
inline const char* const writtenMaster = R"rows(
| 0 | off (6, 0.46) | on, 0.82, 0.26, 0, 0.08 | on, 4, 6, 0, 0.28 | on, 3, 2, 4, 0.22 | 0.28 | 0.38 | 1 |
| 1 | off (6, 0.46) | on, 0.78, 0.3, 0, 0.08 | on, 0, 7, 0, 0.32 | on, 3, 3, 5, 0.38 | 0.32 | 0.4 | 1 |
| 2 | off (6, 0.46) | on, 0.86, 0.22, 0, 0.08 | on, 3, 1, 0, 0.24 | on, 4, 5, 2, 0.2 | 0.36 | 0.44 | 1 |
| 3 | on, 7, 0.26 | on, 0.7, 0.28, 0, 0.08 | on, 0, 6, 0, 0.36 | on, 4, 5, 4, 0.3 | 0.42 | 0.36 | 1 |
| 4 | off (6, 0.46) | on, 0.76, 0.18, 0, 0.08 | on, 4, 6, 0, 0.24 | off, 3, 2, 4, 0.28 | 0.44 | 0.42 | 1 |
| 5 | on, 5, 0.34 | off, 0.72, 0.24, 0, 0.08 | on, 3, 3, 4, 0.28 | off, 3, 2, 4, 0.28 | 0.52 | 0.48 | 1 |
| 6 | on, 7, 0.36 | on, 0.8, 0.18, 0, 0.08 | on, 0, 7, 0, 0.28 | off, 3, 2, 4, 0.28 | 0.5 | 0.26 | 0.78 |
| 7 | on, 4, 0.44 | on, 0.78, 0.34, 0, 0.22 | on, 3, 2, 0, 0.38 | on, 2, 3, 3, 0.32 | 0.62 | 0.54 | 1 |
| 8 | off (6, 0.46) | on, 0.68, 0.32, 0, 0.18 | on, 0, 6, 0, 0.34 | off, 3, 2, 4, 0.28 | 0.48 | 0.46 | 1 |
| 9 | on, 6, 0.38 | off, 0.72, 0.24, 0, 0.08 | off, 4, 6, 0, 0.36 | off, 3, 2, 4, 0.28 | 0.64 | 0.32 | 1 |
)rows";

// index | knob LFOs (knob: shape, rate, depth, B/U) | seed
inline const char* const writtenKnobLfos = R"rows(
| 0 | 20: 3, 3, 0.34 B; 46: 0, 5, 0.6 B; 96: 4, 6, 0.28 U | 1101 |
| 1 | 11: 1, 6, 0.28 B; 24: 4, 5, 0.3 B | 1202 |
| 2 | 14: 3, 2, 0.65 B; 94: 2, 4, 0.4 B | 1303 |
| 3 | 8: 4, 6, 0.42 B; 104: 0, 7, 0.32 U | 1404 |
| 4 | 22: 0, 5, 0.52 B; 32: 4, 6, 0.45 B; 104: 4, 7, 0.26 U | 1001 |
| 5 | 42: 1, 5, 0.22 B; 89: 3, 4, 0.45 B; 95: 3, 3, 0.5 B | 2002 |
| 6 | 27: 0, 6, 0.36 B; 36: 4, 6, 0.42 B; 92: 0, 7, 0.34 U | 3003 |
| 7 | 33: 4, 4, 0.52 B; 93: 3, 3, 0.55 B; 98: 3, 2, 0.48 B | 4004 |
| 8 | 1: 0, 6, 0.24 B; 90: 1, 5, 0.42 B; 96: 4, 6, 0.34 U | 5005 |
| 9 | 16: 4, 5, 0.42 B; 22: 0, 4, 0.7 B; 35: 4, 6, 0.38 B | 6006 |
)rows";

// row | index | name | category | tags | tempo | speed | signal | warp | tightness | gravity | key | scale | voices | chain | rack | dry | orbit | sculpt | LFO | seed
inline const char* const generatedRows = R"rows(
| 0 | 10 | "Broken Radio Telemetry" | "Signal" | "Radio, Static, Telemetry, Minimal" | 134 | 1 | 0.72 | 0.26 | 0.34 | 0.1 | 1 | 4 | 6 | 4 | 6 | 1 | 0 | 3 | 3 | 9022 |
| 1 | 11 | "440Hz Lab Pulse" | "Signal" | "Test Tone, Sine, Surgical, Clean" | 120 | 1 | 0.94 | 0.04 | 0.3 | 0.04 | 9 | 1 | 5 | 1 | 7 | 1 | 0 | 1 | 0 | 2101 |
| 2 | 12 | "Sub-Zero Cardiogram" | "Signal" | "ECG, Heartbeat, Sub, Minimal" | 112 | 1 | 0.9 | 0.06 | 0.36 | 0.06 | 2 | 3 | 6 | 1 | 7 | 1 | 0 | 1 | 1 | 2102 |
| 3 | 13 | "Optical Vinyl Skip" | "Signal" | "Optical, Scratch, Click, Groove" | 124 | 1 | 0.84 | 0.12 | 0.32 | 0.14 | 4 | 1 | 6 | 3 | 8 | 1 | 0 | 0 | 4 | 2103 |
| 4 | 14 | "Sine Wave Architecture" | "Signal" | "Quessel, Minimal, Deep, Sine" | 118 | 1 | 0.92 | 0.05 | 0.42 | 0.08 | 0 | 6 | 6 | 1 | 7 | 1 | 1 | 1 | 1 | 2104 |
| 5 | 15 | "Dirac Matrix 7/16" | "Signal" | "Dirac, Polyrhythm, Micro, Crisp" | 130 | 1 | 0.86 | 0.14 | 0.26 | 0.04 | 7 | 1 | 7 | 1 | 8 | 1 | 0 | 4 | 4 | 2105 |
| 6 | 16 | "Berlin Minimal Sub" | "Signal" | "Techno, Sub Sine, Hypnotic, Tight" | 126 | 1 | 0.82 | 0.08 | 0.34 | 0.12 | 5 | 1 | 6 | 1 | 7 | 1 | 0 | 1 | 6 | 2106 |
| 7 | 17 | "Oscilloscope Needle" | "Signal" | "Needle, Scratch, Sine, Sparse" | 106 | 1 | 0.88 | 0.08 | 0.38 | 0.18 | 11 | 4 | 5 | 5 | 2 | 1 | 1 | 1 | 1 | 2107 |
| 8 | 18 | "Clinical Half-Beat" | "Signal" | "Half-Time, ECG, Sub, Space" | 128 | 0 | 0.85 | 0.1 | 0.44 | 0.1 | 2 | 1 | 5 | 1 | 7 | 0.9 | 1 | 2 | 2 | 2108 |
| 9 | 19 | "Monochrome Test Grid" | "Signal" | "Raster, Test Tone, Click, Dry" | 132 | 1 | 0.95 | 0.05 | 0.24 | 0.02 | 0 | 0 | 4 | 3 | 8 | 1 | 0 | 0 | 0 | 2109 |
| 10 | 20 | "Dataplex Micro-Sine" | "Signal" | "Marnoe, Sine, Data, High-Precision" | 136 | 1 | 0.94 | 0.1 | 0.22 | 0.03 | 0 | 0 | 7 | 1 | 8 | 1 | 0 | 4 | 3 | 2110 |
| 11 | 21 | "Sterile Lab Telemetry" | "Signal" | "Telemetry, Pip, Clean, Orbit" | 114 | 1 | 0.88 | 0.12 | 0.36 | 0.06 | 7 | 3 | 6 | 3 | 13 | 0.92 | 1 | 1 | 4 | 2111 |
| 12 | 22 | "Cathode Ray Pulse" | "Signal" | "CRT, Scanline, Sine, Minimal" | 124 | 1 | 0.86 | 0.16 | 0.32 | 0.08 | 9 | 1 | 6 | 1 | 1 | 1 | 0 | 3 | 6 | 2112 |
| 13 | 23 | "Zero-Crossing Etude" | "Signal" | "Click, Phase, Minimal, Sparse" | 108 | 1 | 0.96 | 0.04 | 0.28 | 0.05 | 2 | 6 | 4 | 5 | 9 | 1 | 0 | 0 | 1 | 2113 |
| 14 | 24 | "Frequency Counter 128" | "Signal" | "Clock, Sub, Optical, Crisp" | 128 | 1 | 0.9 | 0.08 | 0.3 | 0.06 | 5 | 1 | 6 | 1 | 7 | 1 | 0 | 1 | 6 | 2114 |
| 15 | 25 | "Spectral Calibration" | "Signal" | "Test Tone, Sweep, Filter, LFO" | 116 | 1 | 0.85 | 0.18 | 0.4 | 0.1 | 4 | 5 | 7 | 3 | 13 | 0.88 | 2 | 3 | 4 | 2115 |
| 16 | 26 | "Pulse Width Monitor" | "Signal" | "ECG, Gate, Clinical, Tight" | 122 | 1 | 0.91 | 0.09 | 0.26 | 0.04 | 9 | 1 | 5 | 1 | 8 | 1 | 0 | 1 | 3 | 2116 |
| 17 | 27 | "Sine Sub Corridor" | "Signal" | "Deep Sub, Minimal, Noir, Tape" | 110 | 1 | 0.84 | 0.06 | 0.46 | 0.12 | 2 | 1 | 6 | 1 | 2 | 0.9 | 1 | 2 | 2 | 2117 |
| 18 | 28 | "Vector Scope Rhythm" | "Signal" | "Oscilloscope, Pan, Orbit, Precision" | 126 | 1 | 0.88 | 0.14 | 0.34 | 0.08 | 0 | 3 | 8 | 3 | 5 | 1 | 2 | 1 | 4 | 2118 |
| 19 | 29 | "Transistor Heartbeat" | "Signal" | "Heartbeat, Warm, Analog, Minimal" | 102 | 1 | 0.8 | 0.1 | 0.42 | 0.16 | 7 | 1 | 5 | 1 | 9 | 1 | 0 | 1 | 1 | 2119 |
| 20 | 30 | "Bowed Ceramic Ritual" | "Foley" | "Ceramic, Bowed, Warm, Organic" | 108 | 1 | 0.08 | 0.14 | 0.54 | 0.4 | 9 | 3 | 6 | 1 | 2 | 0.95 | 1 | 1 | 1 | 9011 |
| 21 | 31 | "Submerged Copper" | "Foley" | "Water, Pipe, Metal, Deep, Orbit" | 102 | 1 | 0.1 | 0.22 | 0.56 | 0.5 | 5 | 2 | 7 | 5 | 5 | 0.85 | 1 | 2 | 1 | 9055 |
| 22 | 32 | "Triplet Wood & Glass" | "Foley" | "Wood, Glass, Triplet, Dovrik" | 110 | 2 | 0.08 | 0.16 | 0.48 | 0.3 | 0 | 6 | 6 | 1 | 9 | 1 | 0 | 0 | 1 | 9077 |
| 23 | 33 | "Dry Twig & Paper" | "Foley" | "Twig, Brush, Tactile, Minimal" | 118 | 1 | 0.12 | 0.08 | 0.36 | 0.44 | 7 | 1 | 5 | 1 | 9 | 1 | 0 | 0 | 0 | 3101 |
| 24 | 34 | "Hollow Bamboo Garden" | "Foley" | "Pipe, Wood, Droplet, Calm, Orbit" | 100 | 1 | 0.06 | 0.1 | 0.52 | 0.36 | 2 | 6 | 7 | 3 | 5 | 0.92 | 1 | 1 | 1 | 3102 |
| 25 | 35 | "Midnight Tape Garage" | "Foley" | "Velmure, Swung, Tape, Dark, Rain" | 134 | 1 | 0.1 | 0.18 | 0.46 | 0.68 | 9 | 1 | 6 | 1 | 2 | 0.9 | 0 | 2 | 2 | 3103 |
| 26 | 36 | "Ice Fracture Chamber" | "Foley" | "Ice, Glass, Crystal, Shimmer" | 115 | 1 | 0.14 | 0.18 | 0.5 | 0.26 | 4 | 5 | 7 | 1 | 3 | 0.82 | 1 | 4 | 5 | 3104 |
| 27 | 37 | "Sandpaper & Clay" | "Foley" | "Brush, Ceramic, Dusty, Groove" | 122 | 1 | 0.08 | 0.12 | 0.42 | 0.48 | 0 | 3 | 6 | 1 | 2 | 1 | 0 | 1 | 1 | 3105 |
| 28 | 38 | "Raindrops on Tin Roof" | "Foley" | "Droplet, Metal, Organic, Swung" | 108 | 1 | 0.1 | 0.14 | 0.44 | 0.52 | 7 | 2 | 8 | 5 | 5 | 0.92 | 1 | 0 | 4 | 3106 |
| 29 | 39 | "Forest Floor Footsteps" | "Foley" | "Twig, Gravel, Organic, Earthy" | 94 | 1 | 0.06 | 0.1 | 0.46 | 0.58 | 2 | 1 | 6 | 1 | 2 | 0.96 | 0 | 1 | 1 | 3107 |
| 30 | 40 | "Kitchen Knife & Bowl" | "Foley" | "Ceramic, Metal, Crisp, Tactile" | 116 | 1 | 0.12 | 0.14 | 0.38 | 0.36 | 5 | 3 | 6 | 3 | 9 | 1 | 0 | 0 | 4 | 3108 |
| 31 | 41 | "Paper Mill Loom" | "Foley" | "Brush, Friction, Tape, Lo-Fi" | 120 | 1 | 0.1 | 0.16 | 0.4 | 0.44 | 0 | 1 | 7 | 1 | 2 | 0.94 | 1 | 1 | 1 | 3109 |
| 32 | 42 | "Driftwood Marimba" | "Foley" | "Wood, Resonator, Warm, Melodic" | 112 | 1 | 0.08 | 0.12 | 0.54 | 0.32 | 9 | 6 | 7 | 1 | 5 | 0.92 | 0 | 1 | 4 | 3110 |
| 33 | 43 | "Porcelain Wind Chimes" | "Foley" | "Glass, Ceramic, Airy, Delicate" | 98 | 1 | 0.06 | 0.14 | 0.58 | 0.42 | 7 | 5 | 8 | 5 | 15 | 0.8 | 1 | 4 | 5 | 3111 |
| 34 | 44 | "Rusty Bicycle Spokes" | "Foley" | "Spring, Metal, Click, Urban" | 126 | 1 | 0.14 | 0.2 | 0.42 | 0.38 | 4 | 1 | 6 | 3 | 3 | 1 | 0 | 1 | 4 | 3112 |
| 35 | 45 | "Cardboard Box Pocket" | "Foley" | "Hollow, Lo-Fi, Swung, Warm" | 104 | 1 | 0.06 | 0.08 | 0.44 | 0.62 | 2 | 3 | 5 | 1 | 9 | 1 | 0 | 1 | 0 | 3113 |
| 36 | 46 | "Tea Kettle & Steam" | "Foley" | "Air, Hiss, Pipe, Cozy, Swung" | 106 | 1 | 0.1 | 0.12 | 0.52 | 0.46 | 5 | 2 | 6 | 1 | 2 | 0.9 | 1 | 1 | 1 | 3114 |
| 37 | 47 | "Gravel Courtyard" | "Foley" | "Vinyl, Crack, Dry, Minimal" | 124 | 1 | 0.12 | 0.14 | 0.34 | 0.4 | 0 | 1 | 6 | 1 | 9 | 1 | 0 | 4 | 1 | 3115 |
| 38 | 48 | "Cello Bow on Iron" | "Foley" | "Bowed, Plate, Dark, Resonant" | 92 | 1 | 0.08 | 0.24 | 0.6 | 0.34 | 2 | 4 | 7 | 1 | 15 | 0.82 | 1 | 2 | 1 | 3116 |
| 39 | 49 | "Typewriter Carriage" | "Foley" | "Clockwork, Click, Mechanical, Fun" | 128 | 1 | 0.16 | 0.18 | 0.32 | 0.24 | 9 | 1 | 7 | 3 | 9 | 1 | 0 | 0 | 4 | 3117 |
| 40 | 50 | "Pebbles in Glass Jar" | "Foley" | "Droplet, Glass, Shaker, Bright" | 118 | 1 | 0.1 | 0.14 | 0.4 | 0.48 | 7 | 6 | 8 | 1 | 5 | 0.95 | 1 | 4 | 1 | 3118 |
| 41 | 51 | "Wet Concrete Steps" | "Foley" | "Noir, Slap, Space, Urban" | 114 | 1 | 0.1 | 0.16 | 0.48 | 0.54 | 4 | 1 | 6 | 1 | 2 | 0.86 | 0 | 2 | 2 | 3119 |
| 42 | 52 | "Dry Leaves & Wind" | "Foley" | "Brush, Twig, Whisper, Drift" | 96 | 1 | 0.08 | 0.12 | 0.5 | 0.56 | 0 | 5 | 7 | 5 | 13 | 0.88 | 1 | 1 | 1 | 3120 |
| 43 | 53 | "Sub-Sine Dub Cavern" | "Dub & Sub" | "Sub, Dub, Filter, Delay, Deep" | 116 | 1 | 0.48 | 0.2 | 0.5 | 0.32 | 5 | 1 | 6 | 1 | 11 | 0.9 | 1 | 2 | 2 | 4101 |
| 44 | 54 | "Spring Tank Echoes" | "Dub & Sub" | "Spring, Dub, Bounce, Metallic" | 118 | 1 | 0.16 | 0.38 | 0.52 | 0.36 | 2 | 1 | 6 | 1 | 3 | 0.88 | 1 | 2 | 2 | 9044 |
| 45 | 55 | "Tape Splice Groove" | "Dub & Sub" | "Tape, Splice, Lo-Fi, Chop, Warm" | 112 | 1 | 0.3 | 0.32 | 0.4 | 0.46 | 4 | 1 | 6 | 5 | 2 | 0.92 | 0 | 2 | 2 | 4106 |
| 46 | 56 | "Kingston Sub Pressure" | "Dub & Sub" | "Sub, Heavy, Tape, Bounce, Dub" | 86 | 1 | 0.34 | 0.16 | 0.54 | 0.42 | 2 | 1 | 5 | 1 | 11 | 0.9 | 0 | 2 | 2 | 4201 |
| 47 | 57 | "Berlin Dub Chord Pulse" | "Dub & Sub" | "Corvel, Tape, Space, Sub" | 118 | 1 | 0.44 | 0.18 | 0.48 | 0.2 | 9 | 1 | 6 | 1 | 11 | 0.84 | 1 | 2 | 2 | 4202 |
| 48 | 58 | "Deep Ocean Sonar Dub" | "Dub & Sub" | "Sub, Ping, Cavern, Slow, Orbit" | 92 | 1 | 0.52 | 0.22 | 0.58 | 0.28 | 5 | 3 | 6 | 5 | 11 | 0.78 | 1 | 2 | 2 | 4203 |
| 49 | 59 | "Half-Time Tectonic Sub" | "Dub & Sub" | "Half-Time, Rumble, Heavy, Dark" | 136 | 0 | 0.26 | 0.42 | 0.56 | 0.38 | 2 | 4 | 6 | 1 | 11 | 0.92 | 1 | 2 | 2 | 4204 |
| 50 | 60 | "Echo Chamber Rimshot" | "Dub & Sub" | "Rim, Delay, Dub, Swung, Warm" | 108 | 1 | 0.18 | 0.22 | 0.46 | 0.5 | 7 | 1 | 6 | 1 | 5 | 0.88 | 0 | 2 | 2 | 4205 |
| 51 | 61 | "Subterranean Boiler" | "Dub & Sub" | "Rumble, Pipe, Industrial, Sub" | 114 | 1 | 0.22 | 0.36 | 0.54 | 0.3 | 0 | 4 | 7 | 1 | 14 | 0.94 | 1 | 2 | 6 | 4206 |
| 52 | 62 | "Phased Tape Steppers" | "Dub & Sub" | "Phaser, Tape, Dub, Hypnotic" | 122 | 1 | 0.3 | 0.26 | 0.46 | 0.34 | 9 | 1 | 6 | 1 | 13 | 0.86 | 1 | 3 | 2 | 4207 |
| 53 | 63 | "Low-Pass Ghost Garage" | "Dub & Sub" | "Velmure, Sub, Dark, Swung, LP" | 130 | 1 | 0.14 | 0.2 | 0.48 | 0.64 | 2 | 1 | 6 | 1 | 2 | 0.88 | 0 | 2 | 2 | 4208 |
| 54 | 64 | "Rubber Bassline Pocket" | "Dub & Sub" | "Membrane, Sub, Tight, Groovy" | 110 | 1 | 0.28 | 0.24 | 0.44 | 0.44 | 4 | 6 | 5 | 1 | 9 | 1 | 0 | 1 | 2 | 4209 |
| 55 | 65 | "Smoke & Spring Delay" | "Dub & Sub" | "Spring, Bounce, Lo-Fi, Dusty" | 96 | 1 | 0.16 | 0.28 | 0.52 | 0.48 | 7 | 3 | 6 | 3 | 11 | 0.82 | 1 | 2 | 2 | 4210 |
| 56 | 66 | "2-Step Sub Fracture" | "Dub & Sub" | "UKG, Sub, Swung, Crisp, Dub" | 134 | 1 | 0.24 | 0.3 | 0.42 | 0.58 | 9 | 1 | 7 | 1 | 2 | 0.94 | 0 | 1 | 2 | 4211 |
| 57 | 67 | "Velvet Sub Pulse" | "Dub & Sub" | "Warm, Sine, Deep, Minimal, Dub" | 104 | 1 | 0.6 | 0.1 | 0.52 | 0.24 | 5 | 1 | 5 | 1 | 11 | 0.9 | 1 | 2 | 2 | 4212 |
| 58 | 68 | "Acid Dub Step-Filter" | "Dub & Sub" | "Step Filter, Resonant, Dub, Sub" | 118 | 1 | 0.32 | 0.34 | 0.46 | 0.32 | 2 | 1 | 6 | 3 | 12 | 0.88 | 1 | 5 | 2 | 4213 |
| 59 | 69 | "Submerged Plate Dub" | "Dub & Sub" | "Metal Plate, Deep, Wet, Space" | 90 | 1 | 0.2 | 0.26 | 0.56 | 0.4 | 0 | 4 | 6 | 5 | 11 | 0.72 | 1 | 2 | 2 | 4214 |
| 60 | 70 | "Midnight Bus Stop" | "Dub & Sub" | "Tape, Rain, Sub, Slow, Swung" | 82 | 1 | 0.16 | 0.18 | 0.52 | 0.62 | 9 | 1 | 6 | 1 | 2 | 0.84 | 0 | 2 | 1 | 4215 |
| 61 | 71 | "Hollow Pipe Dubplate" | "Dub & Sub" | "Pipe, Sub, Vinyl, Classic Dub" | 116 | 1 | 0.22 | 0.2 | 0.48 | 0.38 | 7 | 3 | 6 | 1 | 11 | 0.9 | 0 | 2 | 2 | 4216 |
| 62 | 72 | "Concrete Tunnel Echo" | "Dub & Sub" | "Noir, Bounce, Dark, Heavy Sub" | 120 | 1 | 0.26 | 0.32 | 0.5 | 0.26 | 2 | 1 | 7 | 1 | 11 | 0.86 | 1 | 2 | 2 | 4217 |
| 63 | 73 | "Slow-Mo Membrane Drop" | "Dub & Sub" | "Slow, 68 BPM, Sub Drop, Huge" | 68 | 1 | 0.3 | 0.28 | 0.58 | 0.36 | 5 | 1 | 5 | 1 | 11 | 0.88 | 1 | 2 | 2 | 4218 |
| 64 | 74 | "Double-Time Hyperclick" | "IDM & Glitch" | "2x Speed, Micro, Chop, IDM" | 92 | 3 | 0.42 | 0.46 | 0.32 | 0.2 | 7 | 1 | 7 | 3 | 0 | 1 | 2 | 1 | 3 | 9033 |
| 65 | 75 | "Data Crackle Swarm" | "IDM & Glitch" | "Data, Crush, Glitch, Stutter" | 136 | 1 | 0.28 | 0.82 | 0.36 | 0.1 | 8 | 1 | 7 | 4 | 6 | 1 | 2 | 3 | 3 | 5102 |
| 66 | 76 | "Aliased Clock Engine" | "IDM & Glitch" | "Bitcrush, Clock, Razor, IDM" | 142 | 1 | 0.3 | 0.8 | 0.3 | 0.08 | 0 | 1 | 6 | 3 | 6 | 1 | 2 | 4 | 3 | 5106 |
| 67 | 77 | "Drill & Glass Breakcore" | "IDM & Glitch" | "Fast, 174 BPM, Stutter, Ratchet" | 174 | 1 | 0.24 | 0.64 | 0.28 | 0.12 | 2 | 4 | 7 | 4 | 0 | 1 | 3 | 1 | 3 | 6101 |
| 68 | 78 | "Micro-Chop Braindance" | "IDM & Glitch" | "Tondrel, Chop, Playful, Crisp" | 134 | 1 | 0.32 | 0.54 | 0.36 | 0.22 | 5 | 3 | 7 | 3 | 0 | 1 | 2 | 1 | 3 | 6102 |
| 69 | 79 | "Stutter Buffer Panic" | "IDM & Glitch" | "Stutter, Freeze, Glitch, Wild" | 148 | 1 | 0.22 | 0.72 | 0.34 | 0.14 | 9 | 0 | 8 | 4 | 4 | 0.94 | 3 | 3 | 3 | 6103 |
| 70 | 80 | "Circuit Bent Toybox" | "IDM & Glitch" | "Click Crush, Zap, Quirky, IDM" | 128 | 1 | 0.3 | 0.66 | 0.38 | 0.26 | 0 | 6 | 7 | 5 | 6 | 1 | 2 | 1 | 3 | 6104 |
| 71 | 81 | "Packet Loss Percussion" | "IDM & Glitch" | "Dropout, Gate, Digital, Tight" | 138 | 1 | 0.56 | 0.52 | 0.26 | 0.08 | 4 | 1 | 6 | 4 | 1 | 1 | 0 | 4 | 3 | 6105 |
| 72 | 82 | "210 BPM Hyper-Ratchet" | "IDM & Glitch" | "210 BPM, Fast, Micro, Chop" | 210 | 1 | 0.38 | 0.58 | 0.24 | 0.06 | 7 | 1 | 6 | 1 | 0 | 1 | 2 | 4 | 3 | 6106 |
| 73 | 83 | "Kavenoth Draft 7.30" | "IDM & Glitch" | "Kavenoth, Odd Meter, Abstract" | 124 | 1 | 0.36 | 0.74 | 0.42 | 0.18 | 1 | 0 | 8 | 4 | 4 | 0.92 | 3 | 3 | 7 | 6107 |
| 74 | 84 | "Scratched CD Jitter" | "IDM & Glitch" | "Optical, Skip, Stutter, Click" | 132 | 1 | 0.62 | 0.44 | 0.3 | 0.1 | 9 | 1 | 6 | 2 | 0 | 1 | 2 | 4 | 3 | 6108 |
| 75 | 85 | "Reverse Slicer Lab" | "IDM & Glitch" | "Reverse, MicroChop, Glitch" | 126 | 1 | 0.28 | 0.58 | 0.38 | 0.2 | 2 | 3 | 7 | 2 | 0 | 0.9 | 2 | 1 | 3 | 6109 |
| 76 | 86 | "Bit-Starved Clockwork" | "IDM & Glitch" | "Bitcrush, Clockwork, Crunchy" | 140 | 1 | 0.24 | 0.68 | 0.32 | 0.16 | 5 | 7 | 6 | 3 | 6 | 1 | 0 | 5 | 3 | 6110 |
| 77 | 87 | "Spring Loaded Glitch" | "IDM & Glitch" | "Spring, Stutter, Metallic, IDM" | 130 | 1 | 0.2 | 0.6 | 0.4 | 0.22 | 7 | 1 | 7 | 4 | 4 | 0.95 | 2 | 1 | 3 | 6111 |
| 78 | 88 | "160 BPM Jungle Foley" | "IDM & Glitch" | "160 BPM, Fast, Twig, Breakbeat" | 160 | 1 | 0.16 | 0.4 | 0.34 | 0.28 | 2 | 1 | 7 | 1 | 0 | 1 | 0 | 1 | 3 | 6112 |
| 79 | 89 | "Telemetry Buffer Dump" | "IDM & Glitch" | "Pip, Glitch, Data, Crisp" | 144 | 1 | 0.66 | 0.56 | 0.28 | 0.06 | 11 | 4 | 7 | 4 | 8 | 1 | 2 | 4 | 3 | 6113 |
| 80 | 90 | "Pulse-Gated Static" | "IDM & Glitch" | "Gate, Vinyl, Chop, Rhythmic" | 128 | 1 | 0.34 | 0.48 | 0.36 | 0.18 | 0 | 1 | 6 | 1 | 1 | 0.92 | 2 | 3 | 3 | 6114 |
| 81 | 91 | "240 BPM Flashcore" | "IDM & Glitch" | "240 BPM, Extreme, Micro, Razor" | 240 | 1 | 0.46 | 0.7 | 0.22 | 0.04 | 6 | 0 | 6 | 4 | 0 | 1 | 3 | 4 | 3 | 6115 |
| 82 | 92 | "Tape Splice Malfunction" | "IDM & Glitch" | "Tape, Splice, Stutter, Lo-Fi" | 122 | 1 | 0.26 | 0.52 | 0.38 | 0.3 | 4 | 1 | 6 | 5 | 4 | 0.94 | 2 | 2 | 3 | 6116 |
| 83 | 93 | "Triplet Glitch Shards" | "IDM & Glitch" | "Triplet, Glass, Chop, Busy" | 118 | 2 | 0.28 | 0.62 | 0.34 | 0.14 | 9 | 7 | 7 | 3 | 0 | 1 | 2 | 1 | 3 | 6117 |
| 84 | 94 | "Step-Filtered Swarm" | "IDM & Glitch" | "Step Filter, Insect, IDM, Fast" | 146 | 1 | 0.24 | 0.58 | 0.32 | 0.16 | 2 | 1 | 8 | 4 | 12 | 0.92 | 3 | 5 | 3 | 6118 |
| 85 | 95 | "Euclidean Stutter Box" | "IDM & Glitch" | "Stutter, Polyrhythm, Clean" | 132 | 1 | 0.4 | 0.5 | 0.34 | 0.12 | 7 | 3 | 7 | 3 | 4 | 1 | 2 | 1 | 3 | 6119 |
| 86 | 96 | "185 BPM Cybernetic Tick" | "IDM & Glitch" | "185 BPM, Clock, Crush, IDM" | 185 | 1 | 0.44 | 0.66 | 0.26 | 0.08 | 0 | 1 | 7 | 4 | 6 | 1 | 3 | 4 | 3 | 6120 |
| 87 | 97 | "Kinetic Poly-Bounce" | "Polyrhythm" | "Polyrhythm, Bounce, Orbit, Crisp" | 124 | 1 | 0.34 | 0.36 | 0.42 | 0.22 | 0 | 3 | 7 | 3 | 5 | 0.94 | 2 | 1 | 4 | 4102 |
| 88 | 98 | "Comb Tube Mechanics" | "Polyrhythm" | "Comb, Metallic, Pipe, Groove" | 122 | 1 | 0.22 | 0.42 | 0.5 | 0.24 | 4 | 7 | 7 | 1 | 3 | 0.92 | 2 | 1 | 4 | 7007 |
| 89 | 99 | "Whip & Plate Pocket" | "Polyrhythm" | "Rim, Plate, Punchy, Swung" | 120 | 1 | 0.24 | 0.34 | 0.44 | 0.42 | 7 | 6 | 6 | 1 | 9 | 1 | 0 | 0 | 4 | 4105 |
| 90 | 100 | "5 Against 7 Glass Clock" | "Polyrhythm" | "5/7, Glass, Clockwork, Hypnotic" | 118 | 1 | 0.28 | 0.26 | 0.44 | 0.16 | 2 | 5 | 8 | 3 | 5 | 0.94 | 2 | 1 | 4 | 7101 |
| 91 | 101 | "Rotating Bamboo Gears" | "Polyrhythm" | "Pipe, Wood, Polyrhythm, Orbit" | 114 | 1 | 0.14 | 0.2 | 0.48 | 0.28 | 9 | 6 | 8 | 1 | 5 | 0.92 | 2 | 1 | 4 | 7102 |
| 92 | 102 | "Nine-Step Ceramic Weave" | "Polyrhythm" | "9-Step, Ceramic, Melodic, Warm" | 110 | 1 | 0.16 | 0.22 | 0.5 | 0.3 | 5 | 3 | 8 | 3 | 13 | 0.9 | 1 | 1 | 4 | 7103 |
| 93 | 103 | "Prime Number Percussion" | "Polyrhythm" | "5/7/11/13, Minimal, Evolving" | 126 | 1 | 0.54 | 0.28 | 0.38 | 0.12 | 0 | 1 | 9 | 1 | 5 | 0.96 | 2 | 1 | 4 | 7104 |
| 94 | 104 | "Pendulum Phase Shift" | "Polyrhythm" | "Pellast, Phase, Clapping, Orbit" | 128 | 1 | 0.32 | 0.24 | 0.4 | 0.1 | 7 | 2 | 8 | 3 | 5 | 0.94 | 2 | 0 | 4 | 7105 |
| 95 | 105 | "Triplet Copper Spiral" | "Polyrhythm" | "Triplet, Metallic, Bounce, Spin" | 106 | 2 | 0.22 | 0.34 | 0.46 | 0.24 | 4 | 7 | 7 | 5 | 3 | 0.9 | 2 | 1 | 4 | 7106 |
| 96 | 106 | "Eleven-Beat Telemetry" | "Polyrhythm" | "11-Step, Signal, Pip, Crisp" | 130 | 1 | 0.74 | 0.22 | 0.34 | 0.08 | 2 | 1 | 7 | 1 | 8 | 1 | 1 | 1 | 4 | 7107 |
| 97 | 107 | "Bouncing Marbles 10x" | "Polyrhythm" | "10 Voices, Droplet, Full Kit" | 120 | 1 | 0.2 | 0.3 | 0.42 | 0.26 | 0 | 6 | 10 | 3 | 5 | 0.92 | 2 | 1 | 4 | 7108 |
| 98 | 108 | "Orbiting Spring Loom" | "Polyrhythm" | "Spring, Orbit, Polyrhythm, Lush" | 112 | 1 | 0.26 | 0.38 | 0.48 | 0.3 | 9 | 3 | 8 | 1 | 13 | 0.86 | 2 | 3 | 4 | 7109 |
| 99 | 109 | "Odd-Meter Dub Carousel" | "Polyrhythm" | "Odd Meter, Dub, Bounce, Deep" | 108 | 1 | 0.28 | 0.26 | 0.5 | 0.36 | 5 | 1 | 7 | 5 | 11 | 0.88 | 2 | 2 | 2 | 7110 |
| 100 | 110 | "Thirteen-Step Kalimba" | "Polyrhythm" | "13-Step, Resonator, Organic" | 116 | 1 | 0.14 | 0.18 | 0.52 | 0.28 | 7 | 5 | 8 | 1 | 5 | 0.92 | 1 | 1 | 4 | 7111 |
| 101 | 111 | "Spiral Matrix Ensemble" | "Polyrhythm" | "9 Voices, Complex, Evolving" | 124 | 1 | 0.38 | 0.4 | 0.44 | 0.18 | 2 | 1 | 9 | 3 | 3 | 0.9 | 2 | 1 | 4 | 7112 |
| 102 | 112 | "Polymetric Plastic Pop" | "Polyrhythm" | "Plastic, Crisp, Playful, Tight" | 128 | 1 | 0.34 | 0.32 | 0.36 | 0.2 | 0 | 2 | 7 | 1 | 1 | 1 | 1 | 1 | 4 | 7113 |
| 103 | 113 | "Clockmaker's Workshop" | "Polyrhythm" | "10 Voices, Clockwork, Mechanical" | 118 | 1 | 0.24 | 0.34 | 0.38 | 0.16 | 4 | 3 | 10 | 1 | 5 | 0.95 | 2 | 1 | 4 | 7114 |
| 104 | 114 | "Doppler Polyrhythm" | "Polyrhythm" | "Doppler, Stereo, Spinning, Wide" | 122 | 1 | 0.36 | 0.38 | 0.44 | 0.22 | 9 | 1 | 7 | 3 | 13 | 0.88 | 2 | 3 | 4 | 7115 |
| 105 | 115 | "Asymmetric Metal Choir" | "Polyrhythm" | "Plate, Bowl, Bell, Polyrhythm" | 104 | 1 | 0.2 | 0.36 | 0.56 | 0.26 | 5 | 5 | 8 | 5 | 3 | 0.86 | 2 | 1 | 4 | 7116 |
| 106 | 116 | "Half-Time Poly-Weave" | "Polyrhythm" | "Half-Time, Swung, Interlocking" | 134 | 0 | 0.26 | 0.28 | 0.48 | 0.38 | 2 | 1 | 7 | 1 | 5 | 0.92 | 1 | 2 | 4 | 7117 |
| 107 | 117 | "Double-Time Lattice" | "Polyrhythm" | "2x Speed, Polyrhythm, Intricate" | 88 | 3 | 0.46 | 0.34 | 0.32 | 0.14 | 7 | 6 | 8 | 3 | 1 | 1 | 2 | 4 | 4 | 7118 |
| 108 | 118 | "Bowed Signal Horizon" | "Ambient & Film" | "Bowed, Sine, Cinematic, Slow" | 94 | 1 | 0.46 | 0.24 | 0.64 | 0.28 | 2 | 5 | 7 | 1 | 15 | 0.72 | 1 | 1 | 5 | 4104 |
| 109 | 119 | "Pure-Wet Crystal Mist" | "Ambient & Film" | "FX Only, 0% Dry, Crystals, Fog" | 76 | 1 | 0.28 | 0.32 | 0.68 | 0.36 | 5 | 5 | 7 | 5 | 10 | 0 | 1 | 1 | 5 | 8101 |
| 110 | 120 | "Frozen Lake Resonance" | "Ambient & Film" | "Ice, Glass, Slow, 58 BPM, Film" | 58 | 1 | 0.22 | 0.26 | 0.72 | 0.3 | 9 | 1 | 7 | 1 | 15 | 0.45 | 1 | 1 | 5 | 8102 |
| 111 | 121 | "Subterranean Cathedral" | "Ambient & Film" | "Noir, Reverb, 64 BPM, Huge" | 64 | 1 | 0.24 | 0.28 | 0.7 | 0.4 | 2 | 4 | 7 | 5 | 15 | 0.35 | 1 | 2 | 5 | 8103 |
| 112 | 122 | "FX-Only Spectral Cloud" | "Ambient & Film" | "FX Only, Pure Wet, Ethereal" | 84 | 1 | 0.34 | 0.46 | 0.66 | 0.32 | 7 | 5 | 8 | 5 | 10 | 0 | 2 | 3 | 5 | 8104 |
| 113 | 123 | "Sci-Fi Hull Creaks" | "Ambient & Film" | "Film Score, Metal, Bowed, Dark" | 72 | 1 | 0.26 | 0.44 | 0.68 | 0.38 | 1 | 4 | 8 | 5 | 15 | 0.55 | 2 | 2 | 5 | 8105 |
| 114 | 124 | "Blade Runner Rain Bed" | "Ambient & Film" | "Noir, Rain, Tape, Cinematic" | 80 | 1 | 0.22 | 0.24 | 0.64 | 0.5 | 2 | 1 | 8 | 1 | 2 | 0.62 | 1 | 2 | 5 | 8106 |
| 115 | 125 | "Dune Sand & Metal" | "Ambient & Film" | "Cinematic, Rumble, Epic, Slow" | 78 | 1 | 0.2 | 0.38 | 0.66 | 0.34 | 2 | 4 | 8 | 1 | 14 | 0.75 | 1 | 2 | 1 | 8107 |
| 116 | 126 | "Glass Harmonica Drift" | "Ambient & Film" | "Glass, Shimmer, Orbit, Dreamy" | 88 | 1 | 0.18 | 0.22 | 0.68 | 0.3 | 5 | 2 | 7 | 3 | 10 | 0.3 | 1 | 1 | 5 | 8108 |
| 117 | 127 | "Polar Satellite Signals" | "Ambient & Film" | "Telemetry, Space, Cold, Slow" | 82 | 1 | 0.76 | 0.2 | 0.6 | 0.18 | 0 | 3 | 7 | 5 | 15 | 0.5 | 1 | 1 | 5 | 8109 |
| 118 | 128 | "Whispering Tape Ghosts" | "Ambient & Film" | "FX Only, Tape, Haunting, Wet" | 86 | 1 | 0.16 | 0.3 | 0.64 | 0.44 | 9 | 1 | 7 | 5 | 10 | 0.1 | 2 | 2 | 5 | 8110 |
| 119 | 129 | "Arrival Monolith Pulse" | "Ambient & Film" | "Film, Deep Sub, Bowed, Eerie" | 66 | 1 | 0.42 | 0.36 | 0.72 | 0.24 | 2 | 4 | 7 | 1 | 15 | 0.6 | 1 | 2 | 5 | 8111 |
| 120 | 130 | "52 BPM Glacial Bells" | "Ambient & Film" | "52 BPM, Ultra Slow, Crystal" | 52 | 1 | 0.24 | 0.22 | 0.74 | 0.28 | 7 | 5 | 8 | 1 | 15 | 0.42 | 1 | 1 | 5 | 8112 |
| 121 | 131 | "Underwater Ceramic Cave" | "Ambient & Film" | "Ceramic, Droplet, Wet, Calm" | 84 | 1 | 0.12 | 0.18 | 0.66 | 0.42 | 5 | 6 | 7 | 5 | 10 | 0.25 | 1 | 2 | 5 | 8113 |
| 122 | 132 | "Noir Detective Alley" | "Ambient & Film" | "Film Noir, Brush, Space, Jazz" | 88 | 1 | 0.14 | 0.16 | 0.56 | 0.58 | 9 | 1 | 6 | 1 | 2 | 0.78 | 0 | 2 | 1 | 8114 |
| 123 | 133 | "Solar Wind Phasing" | "Ambient & Film" | "FX Only, Phaser, Air, Swirl" | 92 | 1 | 0.38 | 0.36 | 0.66 | 0.26 | 4 | 5 | 8 | 5 | 13 | 0.05 | 2 | 3 | 5 | 8115 |
| 124 | 134 | "Stravenko Dripping Hall" | "Ambient & Film" | "Droplet, Pipe, Minimal, Film" | 62 | 1 | 0.16 | 0.18 | 0.64 | 0.46 | 2 | 1 | 6 | 5 | 15 | 0.52 | 1 | 2 | 1 | 8116 |
| 125 | 135 | "Bioluminescent Tide" | "Ambient & Film" | "Crystals, Organic, Glowing" | 90 | 1 | 0.22 | 0.3 | 0.68 | 0.34 | 0 | 5 | 9 | 3 | 10 | 0.36 | 2 | 1 | 5 | 8117 |
| 126 | 136 | "Analog Tape Decay Loop" | "Ambient & Film" | "Tape, Lo-Fi, Melancholy, Slow" | 74 | 1 | 0.2 | 0.24 | 0.62 | 0.44 | 9 | 1 | 6 | 1 | 2 | 0.58 | 1 | 2 | 5 | 8118 |
| 127 | 137 | "Tension Thriller Ticker" | "Ambient & Film" | "Score, Clock, Suspense, Pulse" | 112 | 1 | 0.48 | 0.26 | 0.4 | 0.12 | 2 | 4 | 7 | 1 | 15 | 0.85 | 1 | 1 | 6 | 8119 |
| 128 | 138 | "Orbital Drift Sanctuary" | "Ambient & Film" | "10 Voices, Orbit, Pure Wet" | 86 | 1 | 0.32 | 0.34 | 0.7 | 0.3 | 5 | 5 | 10 | 5 | 10 | 0.15 | 2 | 1 | 5 | 8120 |
| 129 | 139 | "Plastic Micro-Techno" | "Techno & Club" | "Minimal, Plastic, Pop, Tight" | 128 | 1 | 0.52 | 0.28 | 0.34 | 0.16 | 9 | 1 | 6 | 1 | 1 | 1 | 0 | 1 | 6 | 4103 |
| 130 | 140 | "Berghain Steel Floor" | "Techno & Club" | "Industrial, Hard, 136 BPM, Sub" | 136 | 1 | 0.44 | 0.38 | 0.38 | 0.1 | 2 | 4 | 7 | 1 | 14 | 1 | 0 | 5 | 6 | 9101 |
| 131 | 141 | "Tresor Basement Rumble" | "Techno & Club" | "Rumble, Dark, Warehouse, Punch" | 134 | 1 | 0.38 | 0.34 | 0.44 | 0.14 | 5 | 1 | 6 | 1 | 14 | 0.92 | 1 | 2 | 6 | 9102 |
| 132 | 142 | "Acid Step-Filter Club" | "Techno & Club" | "Acid, Step Filter, 132 BPM" | 132 | 1 | 0.46 | 0.42 | 0.36 | 0.12 | 7 | 1 | 7 | 1 | 12 | 0.96 | 1 | 5 | 6 | 9103 |
| 133 | 143 | "Hypnotic Pipe Tool" | "Techno & Club" | "Minimal, Pipe, Groovy, 130 BPM" | 130 | 1 | 0.42 | 0.24 | 0.38 | 0.18 | 9 | 3 | 6 | 1 | 9 | 1 | 1 | 1 | 6 | 9104 |
| 134 | 144 | "Deconstructed Club Whip" | "Techno & Club" | "Club, Rim, Whip, Sharp, Swung" | 126 | 1 | 0.26 | 0.44 | 0.36 | 0.34 | 4 | 4 | 7 | 3 | 1 | 1 | 1 | 1 | 6 | 9105 |
| 135 | 145 | "142 BPM Hard Groove" | "Techno & Club" | "Fast, Punchy, Tribal, Rolling" | 142 | 1 | 0.34 | 0.3 | 0.34 | 0.2 | 2 | 1 | 8 | 1 | 9 | 1 | 0 | 1 | 6 | 9106 |
| 136 | 146 | "Micro-House Clicks" | "Techno & Club" | "House, Click, Swung, 124 BPM" | 124 | 1 | 0.56 | 0.18 | 0.32 | 0.32 | 0 | 3 | 6 | 1 | 9 | 1 | 0 | 1 | 6 | 9107 |
| 137 | 147 | "Electro Signal Machine" | "Techno & Club" | "Electro, Crisp, Sine, 132 BPM" | 132 | 1 | 0.7 | 0.32 | 0.3 | 0.1 | 9 | 1 | 7 | 1 | 1 | 1 | 0 | 4 | 6 | 9108 |
| 138 | 148 | "Broken Techno Pistons" | "Techno & Club" | "Broken Beat, Metal, Punch, LFO" | 134 | 1 | 0.36 | 0.46 | 0.38 | 0.22 | 1 | 4 | 7 | 3 | 14 | 0.96 | 2 | 5 | 6 | 9109 |
| 139 | 149 | "Sub-Heavy UK Bass" | "Techno & Club" | "UK Bass, Sub, Swung, 130 BPM" | 130 | 1 | 0.38 | 0.32 | 0.42 | 0.44 | 5 | 1 | 6 | 1 | 11 | 0.94 | 0 | 2 | 6 | 9110 |
| 140 | 150 | "Detuned Warehouse Bell" | "Techno & Club" | "Bell, Metallic, Techno, Dark" | 135 | 1 | 0.32 | 0.4 | 0.4 | 0.14 | 2 | 7 | 7 | 1 | 3 | 0.94 | 1 | 1 | 6 | 9111 |
| 141 | 151 | "Razor Hi-Hat Generator" | "Techno & Club" | "Tops, Crisp, Micro, 132 BPM" | 132 | 1 | 0.62 | 0.24 | 0.26 | 0.18 | 7 | 1 | 6 | 1 | 8 | 1 | 0 | 4 | 6 | 9112 |
| 142 | 152 | "Analog Sub Four-Floor" | "Techno & Club" | "4x4, Sub Sine, Clean, Deep" | 126 | 1 | 0.68 | 0.14 | 0.4 | 0.12 | 9 | 1 | 5 | 1 | 9 | 1 | 0 | 1 | 6 | 9113 |
| 143 | 153 | "Factory Conveyor 138" | "Techno & Club" | "Industrial, Mechanical, 138 BPM" | 138 | 1 | 0.3 | 0.48 | 0.36 | 0.1 | 0 | 4 | 8 | 1 | 14 | 0.98 | 1 | 5 | 6 | 9114 |
| 144 | 154 | "Gated Strobe Rhythm" | "Techno & Club" | "Pulse Gate, Strobe, Club, Tight" | 134 | 1 | 0.5 | 0.36 | 0.32 | 0.12 | 4 | 1 | 6 | 1 | 1 | 0.92 | 1 | 3 | 6 | 9115 |
| 145 | 155 | "Organic Afro-Tech Pulse" | "Techno & Club" | "Wood, Membrane, Swung, 122 BPM" | 122 | 1 | 0.18 | 0.18 | 0.44 | 0.42 | 7 | 6 | 8 | 1 | 9 | 1 | 0 | 1 | 6 | 9116 |
| 146 | 156 | "148 BPM Peak-Time Tool" | "Techno & Club" | "Fast, 148 BPM, Driving, Hard" | 148 | 1 | 0.42 | 0.4 | 0.32 | 0.08 | 2 | 1 | 7 | 1 | 14 | 1 | 0 | 5 | 6 | 9117 |
| 147 | 157 | "Phased Minimal Roller" | "Techno & Club" | "Phaser, Rolling, Hypnotic" | 128 | 1 | 0.44 | 0.28 | 0.38 | 0.2 | 5 | 3 | 7 | 3 | 13 | 0.92 | 2 | 3 | 6 | 9118 |
| 148 | 158 | "Midnight Club Percussion" | "Techno & Club" | "Perky, Foley, House, 125 BPM" | 125 | 1 | 0.26 | 0.22 | 0.4 | 0.36 | 9 | 1 | 7 | 1 | 9 | 1 | 0 | 1 | 6 | 9119 |
| 149 | 159 | "Sub-Bass Polyrhythm Club" | "Techno & Club" | "Sub, Polyrhythm, 130 BPM, Deep" | 130 | 1 | 0.5 | 0.26 | 0.4 | 0.16 | 2 | 1 | 8 | 1 | 12 | 0.95 | 1 | 1 | 6 | 9120 |
| 150 | 160 | "Concrete Acid Stomp" | "Techno & Club" | "Acid, Drive, Heavy, 136 BPM" | 136 | 1 | 0.36 | 0.44 | 0.38 | 0.12 | 0 | 4 | 7 | 1 | 12 | 0.94 | 1 | 5 | 6 | 9121 |
| 151 | 161 | "Tectonic Half-Time" | "Warp" | "Half-Time, Rumble, Heavy, Dark" | 130 | 0 | 0.15 | 0.68 | 0.56 | 0.42 | 2 | 4 | 6 | 1 | 0 | 0.9 | 2 | 2 | 7 | 8008 |
| 152 | 162 | "Phase Tear Polyrhythm" | "Warp" | "Kavenoth, Phase, Chaos, Glitch" | 128 | 1 | 0.12 | 0.88 | 0.46 | 0.16 | 10 | 7 | 7 | 3 | 4 | 0.92 | 3 | 3 | 7 | 9066 |
| 153 | 163 | "Laser Grain Factory" | "Warp" | "Zap, Granular, Chop, Industrial" | 140 | 1 | 0.2 | 0.9 | 0.4 | 0.12 | 6 | 0 | 7 | 2 | 1 | 0.94 | 3 | 5 | 7 | 9088 |
| 154 | 164 | "Ozmi Circuit Fracture" | "Warp" | "Ozmi, Zap, Shatter, Experimental" | 118 | 1 | 0.18 | 0.86 | 0.44 | 0.34 | 1 | 4 | 7 | 4 | 0 | 0.92 | 3 | 3 | 7 | 5101 |
| 155 | 165 | "FM Bell Anomalies" | "Warp" | "FM, Metallic, Bell, Polyrhythm" | 122 | 1 | 0.22 | 0.78 | 0.52 | 0.2 | 3 | 7 | 7 | 3 | 3 | 0.88 | 2 | 1 | 7 | 5103 |
| 156 | 166 | "Quantum Stutter Lab" | "Warp" | "Stutter, Chop, Micro, Wild" | 132 | 1 | 0.16 | 0.92 | 0.34 | 0.14 | 7 | 0 | 8 | 4 | 4 | 0.9 | 3 | 3 | 7 | 5104 |
| 157 | 167 | "Void Sub Collisions" | "Warp" | "Sub Drop, Dark, Noir, Heavy" | 98 | 1 | 0.14 | 0.74 | 0.62 | 0.38 | 2 | 4 | 6 | 1 | 2 | 0.84 | 2 | 2 | 7 | 5105 |
| 158 | 168 | "Hyper-Granular Cloud" | "Warp" | "Granular, Crystals, Orbit, Wet" | 114 | 1 | 0.12 | 0.84 | 0.58 | 0.28 | 5 | 5 | 8 | 5 | 10 | 0.28 | 3 | 3 | 7 | 5107 |
| 159 | 169 | "VESPRA Latex & Chrome" | "Warp" | "Plastic, Rubber, Metallic, Hyper" | 126 | 1 | 0.22 | 0.82 | 0.38 | 0.24 | 9 | 0 | 7 | 3 | 14 | 0.96 | 2 | 5 | 7 | 5201 |
| 160 | 170 | "Non-Euclidean Anomaly" | "Warp" | "9 Voices, Weird, Orbit, Multi-LFO" | 120 | 1 | 0.26 | 0.88 | 0.46 | 0.22 | 6 | 0 | 9 | 4 | 3 | 0.86 | 3 | 3 | 7 | 5202 |
| 161 | 171 | "Liquid Mercury Drops" | "Warp" | "Droplet, Comb, Warp, Fluid" | 108 | 1 | 0.18 | 0.76 | 0.52 | 0.32 | 4 | 5 | 7 | 5 | 3 | 0.78 | 2 | 3 | 7 | 5203 |
| 162 | 172 | "Plasma Arc Discharge" | "Warp" | "Zap, Crush, Electric, Intense" | 138 | 1 | 0.3 | 0.92 | 0.32 | 0.12 | 1 | 4 | 7 | 4 | 14 | 0.94 | 3 | 5 | 7 | 5204 |
| 163 | 173 | "FX-Only Warp Foundry" | "Warp" | "FX Only, Pure Wet, Comb, Chaos" | 116 | 1 | 0.2 | 0.86 | 0.54 | 0.26 | 2 | 7 | 8 | 4 | 3 | 0.08 | 3 | 3 | 7 | 5205 |
| 164 | 174 | "Folded Membrane Ritual" | "Warp" | "Wavefold, Membrane, Dark, Tribal" | 112 | 1 | 0.16 | 0.8 | 0.5 | 0.4 | 7 | 4 | 7 | 1 | 13 | 0.88 | 2 | 2 | 7 | 5206 |
| 165 | 175 | "Gravity Well Collapse" | "Warp" | "Slow, 72 BPM, Sub Drop, Bent" | 72 | 1 | 0.24 | 0.82 | 0.64 | 0.46 | 2 | 0 | 7 | 5 | 15 | 0.65 | 2 | 2 | 7 | 5207 |
| 166 | 176 | "Mutant Swarm 10-Voice" | "Warp" | "10 Voices, Chaos, Full Power" | 130 | 1 | 0.24 | 0.88 | 0.42 | 0.2 | 0 | 0 | 10 | 4 | 4 | 0.9 | 3 | 5 | 7 | 5208 |
| 167 | 177 | "Chromatic Comb Reactor" | "Warp" | "Comb, Resonator, Phaser, Sci-Fi" | 124 | 1 | 0.28 | 0.78 | 0.48 | 0.18 | 5 | 0 | 7 | 3 | 13 | 0.82 | 3 | 3 | 7 | 5209 |
| 168 | 178 | "Ionized Prism Machine" | "Warp" | "Prism, Crystals, Warp, Shimmer" | 118 | 1 | 0.3 | 0.84 | 0.46 | 0.24 | 9 | 5 | 8 | 3 | 10 | 0.48 | 3 | 3 | 7 | 5210 |
| 169 | 179 | "Hyper-Speed Warp Core" | "Warp" | "196 BPM, Fast, Warp, Glitch" | 196 | 1 | 0.28 | 0.9 | 0.28 | 0.1 | 3 | 4 | 7 | 4 | 4 | 0.94 | 3 | 5 | 7 | 5211 |
)rows";

// style | on | cutoff | reso | morph | drive
inline const char* const sculptStyles = R"rows(
| 0 | off | 0.72 | 0.24 | 0 | 0.08 |
| 1 | on | 0.78 | 0.2 | 0.04 | 0.1 |
| 2 | on | 0.64 | 0.3 | 0 | 0.2 |
| 3 | on | 0.66 | 0.38 | 0.36 | 0.16 |
| 4 | on | 0.86 | 0.24 | 0.1 | 0.12 |
| 5 | on | 0.7 | 0.44 | 0.18 | 0.32 |
)rows";

// style | LFO A | LFO B | knob LFOs; "pitch" is the last sounding voice's pitch knob (8n - 6),
// "46 above 5" knob 46 only with more than five voices
inline const char* const lfoStyles = R"rows(
| 0 | default | default | none |
| 1 | on 4, 6, 0, 0.24 | default | 8: 4, 6, 0.36 B; 28: 0, 6, 0.32 B; 104: 4, 7, 0.24 U |
| 2 | on 0, 6, 0, 0.36 | on 4, 5, 5, 0.32 | 11: 0, 6, 0.28 B; 94: 1, 5, 0.4 B; 100: 4, 6, 0.32 U |
| 3 | on 3, 2, 4, 0.34 | on 3, 3, 0, 0.3 | 22: 3, 2, 0.65 B; pitch: 3, 3, 0.24 B; 89: 3, 3, 0.5 B; 95: 3, 2, 0.46 B |
| 4 | on 1, 5, 0, 0.22 | on 0, 6, 4, 0.24 | 22: 0, 4, 0.64 B; 25: 1, 5, 0.36 B; 46 above 5: 0, 5, -0.62 B; 90: 4, 6, 0.34 B |
| 5 | on 0, 7, 0, 0.32 | on 4, 7, 1, 0.22 | 11: 0, 7, 0.38 B; 20: 4, 6, 0.44 B; 82: 0, 7, 0.24 B; 89: 0, 7, 0.36 B; 101: 4, 7, 0.34 B |
| 6 | on 2, 4, 0, 0.3 | on 0, 6, 4, 0.22 | 19: 2, 5, 0.34 B; 86: 1, 6, 0.28 B; 92: 0, 6, 0.26 U |
| 7 | on 3, 3, 3, 0.4 | on 2, 4, 0, 0.38 | 8: 4, 4, 0.56 B; 25: 3, 3, 0.52 B; 34: 1, 5, 0.26 B; 81: 0, 5, 0.38 B; 89: 3, 3, 0.54 B; 100: 4, 5, 0.4 U |
)rows";

// category | presets | written-out indices | generated indices
inline const char* const categories = R"rows(
| "Signal" | 24 | 0, 1, 2, 3 | 10 to 29 |
| "Foley" | 24 | 4 | 30 to 52 |
| "Dub & Sub" | 22 | 8 | 53 to 73 |
| "IDM & Glitch" | 24 | 5 | 74 to 96 |
| "Polyrhythm" | 22 | 9 | 97 to 117 |
| "Ambient & Film" | 22 | 6 | 118 to 138 |
| "Techno & Club" | 22 | none | 139 to 160 |
| "Warp" | 20 | 7 | 161 to 179 |
)rows";

} // namespace FactoryPresetExpectations
