list(APPEND PORTABLE
  Dispatcher.cpp
  WorkerPool.cpp)
