/*
 * Looks up user-facing texts in the chosen language file and runs them through the format routine.
 * With no language file the built-in text is returned. A pattern that makes the format routine
 * raise EConvertError comes back unformatted. Both message builders put a carriage return before
 * the variable part, so that part starts a line of its own.
 */
#include "model/messages.h"

#include "model/utils.h"
#include "platform/sysutils.h"

std::string language_file;
std::string help_file;
std::string program_title = "Halvoren";

std::string lang_text(std::string_view section, std::string_view key, std::string_view builtin) {
    // With no language file chosen, the built-in text is returned without reading any file.
    if (language_file.empty()) return std::string(builtin);
    return ini_string(language_file, section, key, builtin);
}

std::string no_arg_format(std::string_view text) {
    try {
        return Format(text, {});
    } catch (const EConvertError&) {
        return std::string(text);
    }
}

std::string wrong_format_message(std::string_view text) {
    return format_language_text(msg("msg_WrongDataFormat", "Niepoprawny format danych: %s\" %s \""),
                                {"\r", std::string(text)});
}

std::string damaged_file_message(std::string_view path, std::string_view reason) {
    return format_language_text(msg("msg_FileCorrupted", "Uszkodzony plik: %s%s"), {"\r", std::string(path)}) + "\r" +
           std::string(reason);
}

std::string format_language_text(std::string_view pattern, std::initializer_list<FormatArg> args) {
    try {
        return Format(pattern, args);
    } catch (const EConvertError&) {
        return std::string(pattern);
    }
}
