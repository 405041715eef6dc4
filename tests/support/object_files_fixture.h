// Object files of the library written by a test: under "objects" of the
// configuration folder (or a subfolder), one [object] section of keys,
// CR LF.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"

inline std::string library_object_file(const std::string& name,
                                       const std::vector<std::pair<std::string, std::string>>& keys) {
    const std::string path = path_join(folders().config_folder + "objects", name);
    ForceDirectories(ExtractFilePath(path));
    std::string text = "[object]\r\n";
    for (const auto& [k, v] : keys) text += k + "=" + v + "\r\n";
    write_file(path, text);
    return path;
}
