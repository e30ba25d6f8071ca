;; PowerBASIC files (.bas, .inc, .bi in any letter case) in powerbasic-mode, with
;; zorvane-format --lsp through eglot: M-x eglot-format-buffer, eglot-format (a region), imenu.
(define-derived-mode powerbasic-mode prog-mode "PowerBASIC"
  "Major mode for PowerBASIC source, formatted by zorvane-format."
  (modify-syntax-entry ?' "<" powerbasic-mode-syntax-table)
  (modify-syntax-entry ?\n ">" powerbasic-mode-syntax-table)
  (modify-syntax-entry ?\\ "." powerbasic-mode-syntax-table)
  (dolist (c '(?_ ?$ ?% ?& ?! ?# ?@))
    (modify-syntax-entry c "_" powerbasic-mode-syntax-table))
  (setq-local comment-start "' ")
  (setq-local comment-start-skip "'+\\s-*")
  (setq-local font-lock-defaults '(nil nil t))
  ;; zorvane-format keeps a file's missing final line break; saving should too.
  (setq-local require-final-newline nil))
(add-to-list 'auto-mode-alist '("\\.\\(bas\\|inc\\|bi\\)\\'" . powerbasic-mode))
(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs '(powerbasic-mode "zorvane-format" "--lsp")))
(add-hook 'powerbasic-mode-hook #'eglot-ensure)
