/// Reads any bytes as a container of the kind that their first byte picks, and checks what the readers make
/// of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumvane {

/// The kinds of container that an input to containerCheck stands for, picked by its first byte
/// (modulo kContainerKinds): a PC64 file, a tape archive, or a disk of 35, 40, 42, 70 or 80 tracks.
constexpr unsigned kContainerKinds = 7;

/// The container that `size` bytes at `data` stand for. The first byte picks the kind; the second
/// gives a disk its error bytes when it is odd. The rest is the file itself, or for a disk the bytes
/// from the directory's header sector on, laid over an image of zeros of the kind's size.
std::string containerOf(const std::uint8_t* data, std::size_t size);

/// The first thing that does not hold of the container that the bytes stand for, or empty: opening
/// it and reading each member either works or ends in a RunError "Bad record number: " and more,
/// from the program read; a member's text is printable ASCII; its file name is not empty, unique,
/// lower case, without / \ : * ? " < > | or control bytes and without a trailing dot or blank; a
/// member is found by its text and by its file name; no program is longer than the container and its
/// load address.
std::string containerCheck(const std::uint8_t* data, std::size_t size);

}  // namespace lumvane
