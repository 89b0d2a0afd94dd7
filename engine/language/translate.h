#pragma once
// Text keys and their translation into the current language.
//
// A text key is a UTF-8 constant: the English text itself, optionally preceded by a context and "@@" when one
// English word needs different translations ("status@@TRACKING" shows as "TRACKING" in English).
//
// [thread-safe]: both functions may be called from any thread; the editor calls them on the main thread.

namespace korvelin {

// The text to show for key in the language that LanguageSetting() picks. The result points into the key itself or
// into the constant text table, so it lives as long as the key; nothing is allocated or copied. A null or empty key
// comes back unchanged; a key without a row, or without a text in the current language, shows its English part.
const char* Translate(const char* key);

// The part of key after its first "@@" (empty when "@@" ends the key), or key itself when it has none.
// 'a@@b@@c' gives 'b@@c'. A null key comes back unchanged.
const char* StripTextContext(const char* key);

}  // namespace korvelin
