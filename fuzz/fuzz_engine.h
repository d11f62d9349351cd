// What every fuzz target shares: the engine started once on the headless
// backend, as the program starts it, in a folder of its own where the fuzzed
// bytes become the file that the loader under test opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "draw/sprite.h"
#include "platform/types.h"

namespace fuzz {

struct EngineParts {
    bool bSound = false;    // start the effects device
    bool bObjects = false;  // the object list, the trig tables and the stage's sprite sets
};

// Window, display (and what parts asks for), in a fresh temporary folder
// that becomes the current directory (under $TYVOK_FUZZ_TMP when set).
// Called once, from LLVMFuzzerInitialize, with its arguments: the paths among
// them are made absolute first, so that inputs named relative to the folder
// the target was started in are still found. Aborts when the engine does not
// start.
void StartEngine(int* pArgc, char*** pArgv, const EngineParts& parts);

// Aborts the target, naming what, unless bOk holds and nothing was reported:
// a target whose own fixtures do not load would test nothing.
void Require(bool bOk, const char* pWhat);

// Writes the bytes as the file name in the current directory.
void WriteFile(const char* pName, const std::uint8_t* pData, std::size_t size);
void WriteFile(const char* pName, const std::vector<BYTE>& bytes);

// The file the fuzzed bytes become, opened once and rewritten in place for
// every input (one write, and a truncation when it gets shorter, instead of
// opening, writing and closing it anew). Aborts when the file cannot be made or written.
class InputFile {
public:
    explicit InputFile(const char* pName);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    // Afterwards the file holds exactly these bytes.
    void Write(const std::uint8_t* pData, std::size_t size);

private:
    int m_fd = -1;
    std::size_t m_size = 0;  // what the file holds
};

// After every input: drops the reports, the records of effects and music
// and the quit request, so that the next input starts from the same engine.
void EndCase();

// Small hand-made files of the game's formats, for the fixed half of a target.
std::vector<BYTE> SpriteFile(const std::vector<std::vector<SHORT>>& frames);  // {hotX, hotY, w, h} each
std::vector<BYTE> TileFile(int iTiles);
// A map of width x height cells naming the tiles below iTiles in turn.
std::vector<BYTE> MapFile(WORD wWidth, WORD wHeight, WORD wTiles);
std::vector<BYTE> FontBytes(std::size_t size, std::uint32_t seed);

// Sets of the stage's kinds made by hand (frame counts as the game's files).
void MakeStageSprites();
void ReleaseStageSprites();

}  // namespace fuzz
