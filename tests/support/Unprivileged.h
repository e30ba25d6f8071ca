// Runs a piece of a test as a user that permission bits stop. Root passes every permission
// check, so under root the effective user becomes "nobody" for the scope and the files the scope
// touches must be open to it; any other user runs the scope as itself.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

class Unprivileged {
  public:
    Unprivileged() {
        if (geteuid() != 0) return;
        switched_ = setegid(kNobody) == 0 && seteuid(kNobody) == 0;
        EXPECT_TRUE(switched_) << "cannot become an unprivileged user";
    }
    ~Unprivileged() {
        if (!switched_) return;
        EXPECT_EQ(seteuid(0), 0);
        EXPECT_EQ(setegid(0), 0);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // Whether the program's own user is root, so that the files must be opened to "nobody".
    static bool RootRun() { return geteuid() == 0; }

  private:
    static constexpr uid_t kNobody = 65534;
    bool switched_ = false;
};
