#pragma once
// Error: the loader of the error-handler modules: err_system, err_copy, err_trial,
// err_item and err_equip, in this order. Their listeners stay for the whole run.
#include "game/error/err_copy.h"
#include "game/error/err_equip.h"
#include "game/error/err_item.h"
#include "game/error/err_system.h"
#include "game/error/err_trial.h"

namespace game {

class ErrorHandlers {
 public:
  ErrSystem system;
  ErrCopy copy;
  ErrTrial trial;
  ErrItem item;
  ErrEquip equip;
};

}  // namespace game
