// kvim3-hall: the hall of fame server (options.cpp has the usage, docs/hall.md the rest).
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "hall/hall_limits.h"
#include "hall/hall_routes.h"
#include "hall/http_server.h"
#include "hall/options.h"
#include "hall/sqlite_store.h"
#include "hall/verify_queue.h"

namespace {

// The verifier child is built beside the hall.
std::string VerifierProgram() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "kvim3-hall-verifier").string();
}

// Every idle connection holds a descriptor: the soft bound (often 1024) up to the hard one.
void RaiseOpenFiles() {
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_NOFILE, &r);
    }
}

int Serve(const hall::Options& o) {
    // The stop signals are taken by sigwait below, in no other thread; a client that goes
    // away while it is answered is no reason to stop.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A file size bound met while writing answers as a full disk does (503), not as a crash.
    std::signal(SIGXFSZ, SIG_IGN);
    RaiseOpenFiles();

    const std::string data = o.data_dir.empty() ? KVIM_DATA_DIR : o.data_dir;
    if (!std::filesystem::is_directory(data)) {
        std::fprintf(stderr, "kvim3-hall: no data folder %s (--data)\n", data.c_str());
        return 2;
    }
    if (!o.site_dir.empty() && !std::filesystem::is_regular_file(o.site_dir + "/index.html")) {
        std::fprintf(stderr, "kvim3-hall: no page in %s (--site)\n", o.site_dir.c_str());
        return 2;
    }
    hall::SqliteStore store(o.db);
    hall::Metrics metrics;
    hall::RateLimit rate(o.rate < 0 ? hall::kDefaultRatePerMinute : o.rate);
    hall::Verifier verifier(VerifierProgram(), std::filesystem::absolute(data).string(),
                            KVIM_VERSION);
    hall::VerifyQueue queue(store, verifier, metrics,
                            o.workers > 0 ? o.workers : hall::DefaultWorkers());
    hall::HallContext context{store, queue, metrics, rate, o.site_dir};
    hall::HallRoutes routes(context);
    hall::HttpServer server({o.listen, o.port, o.trust_proxy}, routes);
    const bool v6 = o.listen.find(':') != std::string::npos;
    std::printf("kvim3-hall %s: serving http://%s%s%s:%u/ (database %s, data %s)\n", KVIM_VERSION,
                v6 ? "[" : "", o.listen.c_str(), v6 ? "]" : "", unsigned(server.Port()),
                o.db.c_str(), data.c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stop, &signal);
    std::printf("kvim3-hall: stopping (%s)\n", signal == SIGTERM ? "SIGTERM" : "SIGINT");
    std::fflush(stdout);
    server.Stop();
    queue.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    std::optional<hall::Options> options = hall::ParseOptions(argc, argv, status);
    if (!options) return status;
    try {
        if (options->hide) {
            hall::SqliteStore store(options->db);
            if (!store.Hide(*options->hide)) {
                std::fprintf(stderr, "kvim3-hall: no run %lld\n", (long long)*options->hide);
                return 1;
            }
            std::printf("kvim3-hall: run %lld is hidden\n", (long long)*options->hide);
            return 0;
        }
        if (!options->backup.empty()) {
            hall::BackupDatabase(options->db, options->backup);
            std::printf("kvim3-hall: %s copied to %s\n", options->db.c_str(),
                        options->backup.c_str());
            return 0;
        }
        return Serve(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvim3-hall: %s\n", e.what());
        return 1;
    }
}
