// One task at a time on a thread of its own, so that the caller prepares the
// next while the last runs (a server's rows: binding the next rows while the
// driver waits on the server). A task's exception comes back from attendre().
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace dbconvert {

class Relais
{
public:
    Relais();
    ~Relais(); // waits for the task running, whose error is dropped
    Relais(const Relais &) = delete;
    Relais &operator=(const Relais &) = delete;

    // Waits for the last task (rethrowing its error), then starts `tache`.
    void lancer(std::function<void()> tache);
    // Waits for the last task; rethrows its error.
    void attendre();

private:
    void boucle();

    std::mutex mutex_;
    std::condition_variable signal_;
    std::function<void()> tache_;
    std::exception_ptr erreur_;
    bool occupe_ = false;
    bool fin_ = false;
    std::thread fil_;
};

} // namespace dbconvert
