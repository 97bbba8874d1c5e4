// Stand-ins for the few operating-system calls the programs make, and the two wave-sound routines
// built on them.
#pragma once

#include <cstdint>
#include <string>

namespace form {

// kernel32
void Sleep(uint32_t ms);  // holds the program (see Hold)
uint32_t GetTickCount();  // milliseconds since the system started, wrapping at 2^32

// winmm: in the sound library (form_sound), which only the programs that make sounds link
constexpr uint32_t SND_SYNC = 0x0, SND_ASYNC = 0x1, SND_NODEFAULT = 0x2, SND_FILENAME = 0x20000;
uint32_t waveOutGetNumDevs();
// Plays a wave file: one sound at a time, the newest cutting off the one playing. Without SND_ASYNC
// it holds the program until the sound ends. A missing or unplayable file plays nothing and gives
// false.
bool PlaySoundA(const std::string& file_name, void* module, uint32_t flags);
// The multimedia command interface. Nothing is ever opened through it here, so "close all" has
// nothing to close; every command answers 0.
uint32_t mciSendStringA(const std::string& command, char* return_text, uint32_t return_length, void* callback);

// The two wave routines every sounding program carries.
bool CanPlayWaves();  // true when there is a wave-output device
bool PlayWaveFile(const std::string& strFileName, bool blnAsync);

}  // namespace form
