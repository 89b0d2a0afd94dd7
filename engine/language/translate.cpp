/*
 * Turns a text key into the string to show: English and out-of-range columns only strip the "@@"
 * context, while other columns look up the whole key, context included, and fall back to the
 * stripped key when the row or its text is missing.
 */
#include "language/translate.h"

#include <cstddef>

#include "language/language_setting.h"
#include "language/text_table_index.h"
#include "resources/text_table.h"

namespace korvelin {

const char* StripTextContext(const char* key) {
  if (key == nullptr) {
    return key;
  }
  for (const char* p = key; *p != '\0'; ++p) {
    // p[1] is read only after p[0] matched '@', which is not the terminator, so the read stays
    // inside the string.
    if (p[0] == '@' && p[1] == '@') {
      return p + 2;
    }
  }
  return key;
}

const char* Translate(const char* key) {
  if (key == nullptr || *key == '\0') {
    return key;
  }
  const int column = CurrentLanguageColumn();
  // English needs no lookup: the key, without its context, is the English text.
  if (column <= 0 || column >= static_cast<int>(kTextColumnCount)) {
    return StripTextContext(key);
  }
  const TextRow* row = TextTableIndex::Instance().Find(key);
  if (row != nullptr) {
    const char* text = row->columns[static_cast<std::size_t>(column)];
    if (text != nullptr && *text != '\0') {
      return text;
    }
  }
  return StripTextContext(key);
}

}  // namespace korvelin
