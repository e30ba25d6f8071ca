// The yardstick zorvane-format is measured against: a pass that does only the bulk work every
// Format must do and nothing of the formatting itself. It reads the file, lower-cases a copy,
// splits it into lines on LF (dropping a CR before it), joins them with CR LF and writes the
// bytes: to standard output, or with --atomic to a new file that is synced and renamed over the
// input, as zorvane-format -i does.
//
// Usage: bare_pass FILE | bare_pass --atomic FILE
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool ReadAll(const char* path, std::string& bytes) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    fstat(fd, &st);
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t used = 0;
    while (used < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + used, bytes.size() - used);
        if (n <= 0) break;
        used += static_cast<std::size_t>(n);
    }
    close(fd);
    bytes.resize(used);
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool atomic = argc == 3 && std::string_view(argv[1]) == "--atomic";
    if (argc != 2 && !atomic) {
        std::fputs("usage: bare_pass [--atomic] FILE\n", stderr);
        return 2;
    }
    const char* path = argv[argc - 1];
    std::string input;
    if (!ReadAll(path, input)) return 2;

    std::string lower(input);
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;

    std::vector<std::string_view> lines;
    std::string_view rest(input);
    for (std::size_t lf; (lf = rest.find('\n')) != std::string_view::npos;) {
        std::string_view line = rest.substr(0, lf);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        rest.remove_prefix(lf + 1);
    }
    lines.push_back(rest);

    std::string out;
    out.reserve(input.size() + lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += "\r\n";
        out += lines[i];
    }
    // The lower-cased copy is what a formatter would test against: keep it alive and used.
    if (lower.size() != input.size()) return 2;

    if (!atomic) return WriteAll(STDOUT_FILENO, out) ? 0 : 2;
    const std::string temp = std::string(path) + ".bare-tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || !WriteAll(fd, out) || fsync(fd) != 0 || close(fd) != 0) return 2;
    return rename(temp.c_str(), path) == 0 ? 0 : 2;
}
