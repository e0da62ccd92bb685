/*
 * One mutex and one condition variable serve both ways: lancer raises occupe_ to hand a task to
 * the worker, and boucle lowers it once the task's error is stored.
 */
#include "dbconvert/Relais.h"

namespace dbconvert {

// fil_ is declared last, so the mutex and flags exist before boucle uses them.
Relais::Relais() : fil_([this] { boucle(); }) {}

Relais::~Relais()
{
    {
        std::unique_lock<std::mutex> verrou(mutex_);
        // boucle tests fin_ first, so raising it earlier could drop a task not yet begun.
        signal_.wait(verrou, [this] { return !occupe_; });
        fin_ = true;
    }
    signal_.notify_all();
    fil_.join();
}

void Relais::lancer(std::function<void()> tache)
{
    // If this throws, `tache` is not started.
    attendre();
    {
        std::lock_guard<std::mutex> verrou(mutex_);
        tache_ = std::move(tache);
        occupe_ = true;
    }
    signal_.notify_all();
}

void Relais::attendre()
{
    std::unique_lock<std::mutex> verrou(mutex_);
    signal_.wait(verrou, [this] { return !occupe_; });
    if (erreur_) {
        std::exception_ptr erreur = erreur_;
        // Cleared so that one failure is thrown once.
        erreur_ = nullptr;
        std::rethrow_exception(erreur);
    }
}

void Relais::boucle()
{
    std::unique_lock<std::mutex> verrou(mutex_);
    for (;;) {
        signal_.wait(verrou, [this] { return occupe_ || fin_; });
        if (fin_)
            return;
        std::function<void()> tache = std::move(tache_);
        verrou.unlock();
        std::exception_ptr erreur;
        try {
            tache();
        } catch (...) {
            erreur = std::current_exception();
        }
        verrou.lock();
        erreur_ = erreur;
        occupe_ = false;
        signal_.notify_all();
    }
}

} // namespace dbconvert
