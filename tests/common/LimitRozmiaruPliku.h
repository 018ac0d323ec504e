#pragma once
// Makes writes beyond a size fail (EFBIG) for the lifetime of the object, as on a full disk; root
// is not exempt, so the failure paths of writers can be tested anywhere.

#include <csignal>
#include <sys/resource.h>

class LimitRozmiaruPliku {
public:
    explicit LimitRozmiaruPliku(rlim_t bajtow)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_poprzedni);
        rlimit nowy = m_poprzedni;
        nowy.rlim_cur = bajtow;
        setrlimit(RLIMIT_FSIZE, &nowy);
    }
    ~LimitRozmiaruPliku() { setrlimit(RLIMIT_FSIZE, &m_poprzedni); }
    LimitRozmiaruPliku(const LimitRozmiaruPliku&) = delete;
    LimitRozmiaruPliku& operator=(const LimitRozmiaruPliku&) = delete;

private:
    rlimit m_poprzedni{};
};
