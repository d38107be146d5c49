/*
 * Checks a folder, then holds an exclusive flock in it for as long as the object lives. Open tests
 * the path from the outside in (exists, is a directory, is writable) before it touches the lock
 * file, and stores the descriptor only once the lock is won. The destructor closes that
 * descriptor, which releases the lock.
 */
#include "app/data_folder.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ozla {

DataFolder::~DataFolder() {
    if (m_fd >= 0) ::close(m_fd);
}

bool DataFolder::Open(const std::string& _path, std::string& _why) {
    struct stat st {};
    if (::stat(_path.c_str(), &st) != 0) {
        _why = "data folder '" + _path + "' cannot be created (" + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        _why = "data folder '" + _path + "' is not a folder";
        return false;
    }
    if (::access(_path.c_str(), W_OK | X_OK) != 0) {
        _why = "data folder '" + _path + "' is not writable (" + std::strerror(errno) + ")";
        return false;
    }
    const std::string lockFile = _path + "/ozla.lock";
    // O_CLOEXEC keeps a program started from this process from inheriting the descriptor, and with
    // it the lock.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        _why = "cannot open the lock file '" + lockFile + "' (" + std::strerror(errno) + ")";
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved first because close may overwrite it.
        const int err = errno;
        ::close(fd);
        _why = err == EWOULDBLOCK ? "another Ozla is already running on the data folder '" + _path +
                                        "'; close it first (two games on one save would overwrite each other's progress)"
                                  : "cannot lock the data folder '" + _path + "' (" + std::strerror(err) + ")";
        return false;
    }
    m_fd = fd;
    return true;
}

}  // namespace ozla
