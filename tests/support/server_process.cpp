/*
 * Forks the server and learns its address from the first line it prints. The constructor blocks
 * until that line arrives, and the child belongs to this object until Kill has reaped it.
 */
#include "support/server_process.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace tidemates {

ServerProcess::ServerProcess(const Path& data) {
  const Path program = ProgramFolder() / "tidemates-server";
  int output[2];
  if (pipe(output) != 0 || (pid_ = fork()) < 0) throw std::runtime_error("cannot start a process");
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(output[1], STDOUT_FILENO);
    execl(program.c_str(), program.c_str(), "--data", data.c_str(), "--port", "0", nullptr);
    _exit(1);
  }
  // While the parent held this end open, a child that died silently would never give the read
  // below its end of file.
  close(output[1]);
  std::string line;
  for (char c = 0; read(output[0], &c, 1) == 1 && c != '\n';) line += c;
  close(output[0]);
  if (line.find("http://") == line.npos) {
    Kill();
    throw std::runtime_error("tidemates-server did not start");
  }
  address_ = line.substr(line.find("http://"));
}

void ServerProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(std::exchange(pid_, 0), nullptr, 0);
}

}  // namespace tidemates
