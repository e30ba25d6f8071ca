;; Run with editors/emacs/powerbasic.el, the README's set-up, loaded first:
;;   emacs --batch -l editors/emacs/powerbasic.el -l tests/editors/emacs_eglot.el FILE...
;; Opens each FILE as a user does, lets eglot connect as after a first command, formats the
;; buffer through zorvane-format --lsp and saves it. Exits 0 when all went.
(require 'eglot)
(defun zorvane-test-fail (format &rest args)
  (princ (concat "emacs_eglot.el: " (apply #'format format args) "\n") #'external-debugging-output)
  (kill-emacs 1))
(defun zorvane-test-wait (what predicate)
  (let ((tries 0))
    (while (and (not (funcall predicate)) (< tries 500))
      (accept-process-output nil 0.01)
      (setq tries (1+ tries)))
    (unless (funcall predicate) (zorvane-test-fail "%s did not happen" what))))
(dolist (file command-line-args-left)
  (find-file file)
  (unless (eq major-mode 'powerbasic-mode)
    (zorvane-test-fail "%s opened in %s" file major-mode))
  ;; eglot-ensure connects after the first command a user gives.
  (run-hooks 'post-command-hook)
  (zorvane-test-wait "eglot connecting" (lambda () (bound-and-true-p eglot--managed-mode)))
  (eglot-format-buffer)
  (save-buffer))
(setq command-line-args-left nil)
(kill-emacs 0)
