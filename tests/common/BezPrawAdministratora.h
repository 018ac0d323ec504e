#pragma once
// For the lifetime of the object the calling thread loses the administrator's right to read, write
// and enter files whatever their permissions, so a read-only file or a closed folder refuses the
// test as it refuses a clerk, also when the suites run as root. Without that right (an ordinary
// user) nothing changes.

#include <initializer_list>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class BezPrawAdministratora {
public:
    BezPrawAdministratora()
    {
        m_naglowek.version = _LINUX_CAPABILITY_VERSION_3;
        m_naglowek.pid = 0;
        if (syscall(SYS_capget, &m_naglowek, m_poprzednie) != 0)
            return;
        __user_cap_data_struct nowe[2] = {m_poprzednie[0], m_poprzednie[1]};
        for (const int prawo : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            nowe[prawo / 32].effective &= ~(1u << (prawo % 32));
        m_zmienione = syscall(SYS_capset, &m_naglowek, nowe) == 0;
    }
    ~BezPrawAdministratora()
    {
        if (m_zmienione)
            syscall(SYS_capset, &m_naglowek, m_poprzednie);
    }
    BezPrawAdministratora(const BezPrawAdministratora&) = delete;
    BezPrawAdministratora& operator=(const BezPrawAdministratora&) = delete;

private:
    __user_cap_header_struct m_naglowek{};
    __user_cap_data_struct m_poprzednie[2]{};
    bool m_zmienione = false;
};
