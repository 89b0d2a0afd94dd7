#pragma once
// The editor's embedded typefaces (SIL Open Font License 1.1; licence texts in resources/fonts/).
// [thread-safe]: the bytes are constant and live for the whole process.

#include <cstdint>
#include <span>
#include <string_view>

namespace resources {

std::span<const std::uint8_t> MichromaRegular();   // Michroma Regular (400)
std::span<const std::uint8_t> SairaMedium();       // Saira Medium (500)
std::span<const std::uint8_t> RajdhaniSemiBold();  // Rajdhani SemiBold (600)

// One face as the editor registers it: the name the drawing code selects, and the font file's bytes.
struct EmbeddedFont {
  std::string_view name;
  std::span<const std::uint8_t> bytes;
};

// The four registrations the editor makes: "Michroma", "Saira", "SairaMedium" and "Rajdhani". "Saira" and
// "SairaMedium" are the same Saira Medium file under two names, so code can ask for either.
std::span<const EmbeddedFont> EditorFonts();

}  // namespace resources
