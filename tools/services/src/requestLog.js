'use strict';
// One log line for a request the services could not read: its method, a printable part of
// its path (never a login token) and what was wrong, never a stack or an install path.
const REASONS = {
  'entity.parse.failed': 'body is not JSON',
  'entity.too.large': 'body too large',
  'encoding.unsupported': 'unsupported body encoding',
  'charset.unsupported': 'unsupported body charset',
  'parameters.too.many': 'too many fields',
  'request.aborted': 'request aborted',
};

function reasonOf(err) {
  return (err && REASONS[err.type]) || 'unreadable request';
}

function statusOf(err) {
  const s = err && (err.status || err.statusCode);
  return Number.isInteger(s) && s >= 400 && s < 600 ? s : 500;
}

function logBadRequest(req, err) {
  const path = String(req.path || '').startsWith('/jointelegram/') ? '/jointelegram/...'
    : String(req.path || '').slice(0, 80).replace(/[^\x21-\x7e]/g, '?');
  console.error(`services: ${req.method} ${path}: ${statusOf(err)} ${reasonOf(err)}`);
}

module.exports = { logBadRequest, reasonOf, statusOf };
