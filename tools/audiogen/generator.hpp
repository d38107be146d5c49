#pragma once
#include <string>
#include <vector>

namespace audiogen {

/// Every file the generator writes, relative to the asset folder ("Audio/Music/menu.ogg", ...).
std::vector<std::string> AssetPaths();

/// Synthesises and encodes one of AssetPaths(); empty when the path is not one of them or encoding fails.
std::string RenderAsset(const std::string& _relativePath);

/// Writes every asset under `_assetDir`, spreading the files over `_threads` workers (0: one per core).
/// Answers false, after logging each failure, when any file could not be made or written.
bool GenerateAll(const std::string& _assetDir, int _threads = 0);

}  // namespace audiogen
